#include "Cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iomanip>
#include <optional>
#include <string>

#include "DemoScript.h"
#include "Runner.h"
#include "ScriptParser.h"
#include "StateHash.h"
#include "platform/core/World.h"

namespace pw::runner {
namespace {

struct Common {
    std::string content;
    std::string prefs;
    int fps = 60;
    bool log = false;
    uint32_t seed = 0;
    CLI::Option* seedOption = nullptr;
    std::string record;      // write the played input as a script
    std::string stateTrace;  // write every frame's state digest
};

void addCommon(CLI::App& app, Common& c) {
    app.add_option("--content", c.content, "Content folder (project.json, scenes/, prefabs/)");
    app.add_option("--prefs", c.prefs, "Preference store file; kept between runs (default: a fresh temporary one)");
    app.add_option("--fps", c.fps, "Frames per second; each frame lasts 1/fps s")->check(CLI::Range(1, 1000));
    app.add_flag("--log", c.log, "Print the development log as it is written");
    c.seedOption = app.add_option("--seed", c.seed, "Seed of the world's random source");
    app.add_option("--record", c.record, "Write what is played (actions and input, frame by frame) as a scenario script");
    app.add_option("--state-trace", c.stateTrace, "Write a digest of every frame's state (docs/determinism.md)");
}

// The files a run writes besides its messages; they live as long as the run.
struct RunOutputs {
    std::ofstream record, trace;
    std::unique_ptr<TraceWriter> traceWriter;
    uint64_t lastHash = 0;
};

// Opens the outputs a run was asked for; an error message when one cannot be written.
// withHash: digest every frame even without a trace (play prints the last one).
std::optional<std::string> attachOutputs(Runner& runner, const Common& c, RunOutputs& outputs, bool withHash) {
    if (!c.record.empty()) {
        outputs.record.open(c.record);
        if (!outputs.record) return "cannot write the recording " + c.record;
        runner.recordTo(outputs.record);
    }
    if (!c.stateTrace.empty()) {
        outputs.trace.open(c.stateTrace);
        if (!outputs.trace) return "cannot write the state trace " + c.stateTrace;
        outputs.traceWriter = std::make_unique<TraceWriter>(outputs.trace);
    }
    if (!withHash && !outputs.traceWriter) return std::nullopt;
    runner.onFrame([&outputs](World& world) {
        const FrameDigest d = digestWorld(world);
        outputs.lastHash = d.hash;
        if (outputs.traceWriter) outputs.traceWriter->add(d);
    });
    return std::nullopt;
}

RunOptions optionsFrom(const Common& c, const std::filesystem::path& defaultContent) {
    RunOptions o;
    o.content = c.content.empty() ? defaultContent : std::filesystem::path(c.content);
    if (!c.prefs.empty()) o.prefs = c.prefs;
    o.fps = c.fps;
    o.log = c.log;
    if (c.seedOption && c.seedOption->count() > 0) o.seed = c.seed;
    return o;
}

void printSummary(const RunSummary& s, std::ostream& out) {
    out << "parkway play: scene " << s.scene << ", " << s.frames << " frames, " << std::fixed << std::setprecision(2)
        << s.gameTime << " s of game time\n";
    for (const auto& [key, value] : s.prefs) out << "  " << key << " = " << value << "\n";
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultContent, std::ostream& out,
                   std::ostream& err) {
    CLI::App app{"Parkway, headless: plays scenario scripts and the built-in demo.", "parkway"};
    app.set_version_flag("--version", std::string("parkway ") + PARKWAY_VERSION);
    app.require_subcommand(1);

    Common runOpts, playOpts;
    std::string scriptPath;
    CLI::App* run = app.add_subcommand("run", "Play a scenario script headless (see docs/scenario-format.md)");
    run->add_option("SCRIPT", scriptPath, "Scenario script")->required();
    addCommon(*run, runOpts);
    CLI::App* play = app.add_subcommand("play", "Run the game headless with its built-in demo script");
    addCommon(*play, playOpts);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? 0 : kScriptError;
    }

    if (run->parsed()) {
        Script script;
        try {
            script = loadScript(scriptPath, scriptPath);
        } catch (const ScriptError& e) {
            err << scriptPath << ":";
            if (e.line() > 0) err << e.line() << ":";
            err << " " << e.what() << "\n";
            return kScriptError;
        }
        Runner runner(optionsFrom(runOpts, defaultContent), err);
        RunOutputs outputs;
        if (auto problem = attachOutputs(runner, runOpts, outputs, false)) {
            err << "parkway: " << *problem << "\n";
            return kScriptError;
        }
        return runner.run(script);
    }

    Script script;
    try {
        script = parseScript(demoScript(), std::string(kDemoScriptName));
    } catch (const ScriptError& e) {
        err << kDemoScriptName << ":" << e.line() << ": " << e.what() << "\n";
        return kScriptError;
    }
    Runner runner(optionsFrom(playOpts, defaultContent), err);
    RunOutputs outputs;
    if (auto problem = attachOutputs(runner, playOpts, outputs, true)) {
        err << "parkway: " << *problem << "\n";
        return kScriptError;
    }
    const int status = runner.run(script);
    if (status != kScriptError) {
        printSummary(runner.summary(), out);
        out << "  state hash " << hexHash(outputs.lastHash) << "\n";
    }
    return status;
}

}  // namespace pw::runner
