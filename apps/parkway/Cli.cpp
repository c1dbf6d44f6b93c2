#include "Cli.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "ChaosCommand.h"
#include "DemoScript.h"
#include "OutputFile.h"
#include "Narration.h"
#include "Printable.h"
#include "Runner.h"
#include "ScriptParser.h"
#include "StateHash.h"
#include "TreeCommand.h"
#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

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
    output::OutputStream record, trace;
    std::unique_ptr<TraceWriter> traceWriter;
    uint64_t runHash = 0;  // over every frame's digest, in order
};

// No output may land on what the run reads or keeps: the store (truncated before it opens,
// it would read as a blank one), the script, or another output of the same run.
std::optional<std::string> checkOutputPaths(const Common& c, const std::string& script, const std::string& shotOut) {
    std::vector<output::KeptFile> kept;
    if (!c.prefs.empty()) kept = output::storeFiles(c.prefs);
    if (!script.empty()) kept.push_back({script, "the script"});
    const std::pair<const char*, const std::string&> outputs[] = {
        {"--record", c.record}, {"--state-trace", c.stateTrace}, {"--out", shotOut}};
    for (const auto& [option, path] : outputs) {
        if (path.empty()) continue;
        if (auto problem = output::clash(option, path, kept)) return problem;
        kept.push_back({path, std::string("the file of ") + option});
    }
    return std::nullopt;
}

// Opens the outputs a run was asked for; an error message when one cannot be written.
// withHash: digest every frame even without a trace (play prints the last one).
std::optional<std::string> attachOutputs(Runner& runner, const Common& c, RunOutputs& outputs, bool withHash) {
    if (!c.record.empty()) {
        if (auto problem = outputs.record.open(c.record)) return "cannot write the recording " + *problem;
        runner.recordTo(outputs.record.stream());
    }
    if (!c.stateTrace.empty()) {
        if (auto problem = outputs.trace.open(c.stateTrace)) return "cannot write the state trace " + *problem;
        outputs.traceWriter =
            std::make_unique<TraceWriter>(outputs.trace.stream(), static_cast<uint64_t>(c.stateTraceEvery));
    }
    // A full disk: no use playing on into nothing; closeOutputs says what failed.
    if (outputs.record.isOpen() || outputs.trace.isOpen())
        runner.onFrame([&outputs, &runner](World&) {
            if (outputs.record.failed() || outputs.trace.failed()) runner.stop();
        });
    if (!withHash && !outputs.traceWriter) return std::nullopt;
    runner.onFrame([&outputs](World& world) {
        const FrameDigest d = digestWorld(world);
        outputs.runHash = (outputs.runHash ^ d.hash) * 0x9E3779B97F4A7C15ull + d.frame;
        if (outputs.traceWriter) outputs.traceWriter->add(d);
    });
    return std::nullopt;
}

// After the run: every write and the close checked. A run whose recording or trace did not
// reach the disk whole has not done what it was asked (status 2), whatever it played.
int closeOutputs(Runner& runner, RunOutputs& outputs, int status, std::ostream& err) {
    runner.endRecording();
    bool failed = false;
    if (auto problem = outputs.record.close()) {
        err << "parkway: could not write the recording " << printable(*problem) << "\n";
        failed = true;
    }
    if (auto problem = outputs.trace.close()) {
        err << "parkway: could not write the state trace " << printable(*problem) << "\n";
        failed = true;
    }
    return failed ? kScriptError : status;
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

// Where `shot --out` will write, checked before the script plays (a long script would play to
// its end and only then find the folder missing): the reason, or nothing when it looks writable.
std::optional<std::string> shotOutProblem(const std::filesystem::path& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    const std::string shown = printable(out.parent_path().empty() ? "." : folder.string());
    if (!fs::exists(folder, ec)) return "the folder " + shown + " does not exist";
    if (!fs::is_directory(folder, ec)) return shown + " is not a folder";
    if (fs::is_directory(out, ec)) return printable(out.string()) + " is a folder, not a picture file";
    if (::access(folder.c_str(), W_OK) != 0)
        return "cannot write in the folder " + shown + ": " + std::generic_category().message(errno);
    return std::nullopt;
}

// The demo is a new player's first rides, checked step by step, so it needs a store no game
// has been played on. A store that holds one: its cash and progress, for the note that says so.
std::optional<std::string> gameHeldIn(const std::filesystem::path& prefs) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(prefs, ec)) return std::nullopt;
    try {
        const std::unique_ptr<PrefStore> store = PrefStore::open(prefs);
        if (store->values().empty()) return std::nullopt;
        const int32_t open = store->getInt("LevelsClearedAmature");
        return "cash " + std::to_string(store->getInt("Cash")) + ", " + std::to_string(open) + " career level" +
               (open == 1 ? "" : "s") + " open";
    } catch (const PrefStoreError&) {
        return std::nullopt;  // the run itself says what is wrong with it
    }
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

    const bool scripted = run->parsed() || shot->parsed();
    if (auto problem = checkOutputPaths(shot->parsed() ? shotOpts : run->parsed() ? runOpts : playOpts,
                                        scripted ? scriptPath : std::string(),
                                        shot->parsed() ? shotOut : std::string())) {
        err << "parkway: " << printable(*problem) << "\n";
        return kScriptError;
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
            err << "parkway shot: --size must be WxH, each 16 ... 8192, got \"" << printable(shotSize) << "\"\n";
            return kScriptError;
        }
        if (auto problem = shotOutProblem(shotOut)) {
            err << "parkway shot: cannot write " << printable(shotOut) << ": " << *problem << "\n";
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
        if (shot->parsed())
            return closeOutputs(runner, outputs,
                                window->shot(runner, script, shotOut, shotWidth, shotHeight, shotDebugPanel), err);
        const int status =
            closeOutputs(runner, outputs, runWindow ? window->play(runner, script, false) : runner.run(script), err);
        if (status == kPassed) {
            const RunSummary s = runner.summary();
            char time[32];
            std::snprintf(time, sizeof time, "%.2f", s.gameTime);
            out << printable(scriptPath) << ": ";
            // Closing the window stops watching; what was not played did not pass.
            if (s.stoppedAtLine > 0) out << "the window was closed at line " << s.stoppedAtLine << "; ";
            out << counted(s.expectations, "expectation", "expectations") << " held, "
                << counted(s.frames, "frame", "frames") << ", " << time << " s of game time\n";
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
        const int status =
            closeOutputs(runner, outputs, window->play(runner, parseScript("start 0\n", "play"), true), err);
        if (World* world = runner.world(); world && status != kScriptError) {
            out << "parkway play: " << (world->app().quitRequested() ? "the game quit" : "the window was closed")
                << "\n";
            Narrator(out).finish(*world);
        }
        return status;
    }

    Script script;
    try {
        script = parseScript(demoScript(), std::string(kDemoScriptName));
    } catch (const ScriptError& e) {
        err << kDemoScriptName << ":" << e.line() << ": " << e.what() << "\n";
        return kScriptError;
    }
    RunOptions demoOptions = optionsFrom(playOpts, defaultContent);
    if (demoOptions.prefs)
        if (auto held = gameHeldIn(*demoOptions.prefs)) {
            out << "parkway play: " << printable(demoOptions.prefs->string()) << " holds a game (" << *held
                << "); the demo plays a new player on a fresh store and leaves it as it is\n";
            demoOptions.prefs.reset();
        }
    Runner runner(demoOptions, err);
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
    return closeOutputs(runner, outputs, status, err);
}

}  // namespace pw::runner
