#include "Cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ChaosCommand.h"
#include "DemoScript.h"
#include "Narration.h"
#include "Printable.h"
#include "Runner.h"
#include "ScriptParser.h"
#include "StateHash.h"
#include "TreeCommand.h"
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
    int stateTraceEvery = 1;  // ... and list the objects every this many frames
};

// A whole number within [min, max], checked on the text so that the message says what was
// wrong with it ("abc" is not a number) rather than what the parser could not do.
CLI::Validator wholeNumber(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size())
                return "\"" + printable(text) + "\" is not a number";
            if (ec != std::errc() || v < min || v > max)
                return printable(text) + " must lie between " + std::to_string(min) + " and " + std::to_string(max);
            return {};
        },
        "NUMBER");
}

void addContent(CLI::App& app, std::string& content) {
    app.add_option("--content", content, "Content folder (project.json, scenes/, prefabs/)");
}

void addCommon(CLI::App& app, Common& c) {
    addContent(app, c.content);
    app.add_option("--prefs", c.prefs, "Preference store file; kept between runs (default: a fresh temporary one)");
    app.add_option("--fps", c.fps, "Frames per second; each frame lasts 1/fps s")->check(wholeNumber(1, 1000));
    app.add_flag("--log", c.log, "Print the development log as it is written");
    c.seedOption =
        app.add_option("--seed", c.seed, "Seed of the world's random source")->check(wholeNumber(0, UINT32_MAX));
    app.add_option("--record", c.record, "Write what is played (actions and input, frame by frame) as a scenario script");
    app.add_option("--state-trace", c.stateTrace, "Write a digest of every frame's state (docs/determinism.md)");
    app.add_option("--state-trace-every", c.stateTraceEvery, "List the objects' digests in the trace every N frames")
        ->check(CLI::Range(1, 1000000));
}

std::filesystem::path contentFrom(const std::string& given, const std::filesystem::path& defaultContent) {
    return given.empty() ? defaultContent : std::filesystem::path(given);
}

// The files a run writes besides its messages; they live as long as the run.
struct RunOutputs {
    std::ofstream record, trace;
    std::unique_ptr<TraceWriter> traceWriter;
    uint64_t runHash = 0;  // over every frame's digest, in order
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
        outputs.traceWriter = std::make_unique<TraceWriter>(outputs.trace, static_cast<uint64_t>(c.stateTraceEvery));
    }
    if (!withHash && !outputs.traceWriter) return std::nullopt;
    runner.onFrame([&outputs](World& world) {
        const FrameDigest d = digestWorld(world);
        outputs.runHash = (outputs.runHash ^ d.hash) * 0x9E3779B97F4A7C15ull + d.frame;
        if (outputs.traceWriter) outputs.traceWriter->add(d);
    });
    return std::nullopt;
}

RunOptions optionsFrom(const Common& c, const std::filesystem::path& defaultContent) {
    RunOptions o;
    o.content = contentFrom(c.content, defaultContent);
    if (!c.prefs.empty()) o.prefs = c.prefs;
    o.fps = c.fps;
    o.log = c.log;
    if (c.seedOption && c.seedOption->count() > 0) o.seed = c.seed;
    return o;
}

std::string commandList(const CLI::App& app) {
    std::string list;
    for (const CLI::App* sub : app.get_subcommands({})) list += (list.empty() ? "" : ", ") + sub->get_name();
    return list;
}

// A first word that names no command: say so and list the commands (CLI11 would only ask
// for a subcommand). Nothing at all: the same list.
std::optional<int> checkCommandWord(const CLI::App& app, int argc, const char* const* argv, std::ostream& err) {
    if (argc < 2) {
        err << "parkway: no command given; the commands are " << commandList(app) << " (parkway --help tells more)\n";
        return kScriptError;
    }
    const std::string word = argv[1];
    if (word.empty() || word[0] == '-') return std::nullopt;
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->check_name(word)) return std::nullopt;
    err << "parkway: unknown command \"" << printable(word) << "\"; the commands are " << commandList(app)
        << " (parkway --help tells more)\n";
    return kScriptError;
}

template <class N>
std::string counted(N n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultContent, std::ostream& out,
                   std::ostream& err, WindowHost* window) {
    CLI::App app{"Parkway, headless: plays scenario scripts and the built-in demo.", "parkway"};
    app.set_version_flag("--version", std::string("parkway ") + PARKWAY_VERSION);
    app.require_subcommand(1);

    Common runOpts, playOpts, shotOpts;
    std::string scriptPath;
    bool runWindow = false, playWindow = false;
    CLI::App* run = app.add_subcommand("run", "Play a scenario script headless (see docs/scenario-format.md)");
    run->add_option("SCRIPT", scriptPath, "Scenario script")->required();
    addCommon(*run, runOpts);
    run->add_flag("--window", runWindow, "Watch the script in a window, at its own pace");
    CLI::App* play =
        app.add_subcommand("play", "Play the built-in demo headless and tell what happens (menu, level, outcome)");
    addCommon(*play, playOpts);
    play->add_flag("--window", playWindow, "Play the game in a window (mouse, keyboard, sound; F1 debug panel)");
    TreeOptions treeOpts;
    std::string treeContent;
    CLI::App* tree = app.add_subcommand("tree", "Print the object tree of a scene: names, tags, components");
    tree->add_option("--scene", treeOpts.scene, "Build index or scene file (default 0, the menu)");
    tree->add_flag("--components", treeOpts.components, "Also print every field of every component");
    addContent(*tree, treeContent);
    std::string shotOut, shotSize = "1280x720";
    CLI::App* shot = app.add_subcommand("shot", "Play a scenario script offscreen and save its last frame as a PNG");
    shot->add_option("SCRIPT", scriptPath, "Scenario script")->required();
    shot->add_option("--out", shotOut, "PNG file to write")->required();
    shot->add_option("--size", shotSize, "Picture size WxH (default 1280x720)");
    bool shotDebugPanel = false;
    shot->add_flag("--debug-panel", shotDebugPanel, "Show the F1 debug panel in the picture");
    addCommon(*shot, shotOpts);
    ChaosCli chaosOpts;
    CLI::App* chaos = addChaosCommand(app, chaosOpts);

    if (auto status = checkCommandWord(app, argc, argv, err)) return *status;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, out, err);
        return code == 0 ? 0 : kScriptError;
    }

    if (chaos->parsed()) return runChaosCommand(chaosOpts, *chaos, defaultContent, out, err);
    if (tree->parsed()) {
        treeOpts.content = contentFrom(treeContent, defaultContent);
        return printSceneTree(treeOpts, out, err);
    }

    const bool wantsWindow = shot->parsed() || (run->parsed() && runWindow) || (play->parsed() && playWindow);
    if (wantsWindow && !window) {
        err << "parkway: this build has no window\n";
        return kScriptError;
    }
    int shotWidth = 0, shotHeight = 0;
    if (shot->parsed()) {
        char x = 0, extra = 0;
        if (std::sscanf(shotSize.c_str(), "%d%c%d%c", &shotWidth, &x, &shotHeight, &extra) != 3 || x != 'x' ||
            shotWidth < 16 || shotHeight < 16 || shotWidth > 8192 || shotHeight > 8192) {
            err << "parkway shot: --size must be WxH, each 16 ... 8192, got \"" << shotSize << "\"\n";
            return kScriptError;
        }
    }

    if (run->parsed() || shot->parsed()) {
        Script script;
        try {
            script = loadScript(scriptPath, scriptPath);
        } catch (const ScriptError& e) {
            err << printable(scriptPath) << ":";
            if (e.line() > 0) err << e.line() << ":";
            err << " " << printable(e.what()) << "\n";
            return kScriptError;
        }
        const Common& opts = shot->parsed() ? shotOpts : runOpts;
        Runner runner(optionsFrom(opts, defaultContent), err);
        RunOutputs outputs;
        if (auto problem = attachOutputs(runner, opts, outputs, false)) {
            err << "parkway: " << printable(*problem) << "\n";
            return kScriptError;
        }
        if (shot->parsed()) return window->shot(runner, script, shotOut, shotWidth, shotHeight, shotDebugPanel);
        if (runWindow) return window->play(runner, script, false);
        const int status = runner.run(script);
        if (status == kPassed) {
            const RunSummary s = runner.summary();
            char time[32];
            std::snprintf(time, sizeof time, "%.2f", s.gameTime);
            out << printable(scriptPath) << ": " << counted(s.expectations, "expectation", "expectations")
                << " held, " << counted(s.frames, "frame", "frames") << ", " << time << " s of game time\n";
        }
        return status;
    }
    if (playWindow) {
        // The menu, then whatever the player does.
        Runner runner(optionsFrom(playOpts, defaultContent), err);
        RunOutputs outputs;
        if (auto problem = attachOutputs(runner, playOpts, outputs, false)) {
            err << "parkway: " << printable(*problem) << "\n";
            return kScriptError;
        }
        return window->play(runner, parseScript("start 0\n", "play"), true);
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
        err << "parkway: " << printable(*problem) << "\n";
        return kScriptError;
    }
    Narrator narrator(out);
    World* world = nullptr;
    out << "parkway play: " << demoTitle() << "\n";
    runner.onFrame([&](World& w) { narrator.observe(w); });
    runner.onWorldReady([&](World& w) { world = &w; });
    const int status = runner.run(script);
    if (status != kScriptError && world) {
        narrator.finish(*world);
        out << "state hash " << hexHash(outputs.runHash) << "\n";
    }
    return status;
}

}  // namespace pw::runner
