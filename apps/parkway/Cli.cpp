#include "Cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <string>

#include "DemoScript.h"
#include "Runner.h"
#include "ScriptParser.h"

namespace pw::runner {
namespace {

struct Common {
    std::string content;
    std::string prefs;
    int fps = 60;
    bool log = false;
    uint32_t seed = 0;
    CLI::Option* seedOption = nullptr;
};

void addCommon(CLI::App& app, Common& c) {
    app.add_option("--content", c.content, "Content folder (project.json, scenes/, prefabs/)");
    app.add_option("--prefs", c.prefs, "Preference store file; kept between runs (default: a fresh temporary one)");
    app.add_option("--fps", c.fps, "Frames per second; each frame lasts 1/fps s")->check(CLI::Range(1, 1000));
    app.add_flag("--log", c.log, "Print the development log as it is written");
    c.seedOption = app.add_option("--seed", c.seed, "Seed of the world's random source");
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
    const int status = runner.run(script);
    if (status != kScriptError) printSummary(runner.summary(), out);
    return status;
}

}  // namespace pw::runner
