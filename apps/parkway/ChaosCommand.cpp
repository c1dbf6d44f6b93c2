/*
 * Plays each chosen level with each chosen seed and turns every failure into a script that can be
 * played again. The command checks its options, then runChaos builds a script per level and seed,
 * plays it while recording, and on a failure writes the recording to the out folder. A broken rule
 * is then replayed at once to see whether it breaks in the same frame. Runs share no runner, so
 * one failure doesn't stop the next run.
 */
#include "ChaosCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <fstream>
#include <sstream>

#include "Printable.h"
#include "Runner.h"
#include "ScriptParser.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::runner {
namespace {

constexpr int32_t kProModeScene = 21;  // the one pro-mode level

// Puts a backslash before quotes and backslashes, so text holding them stays one quoted word: a"b
// becomes "a\"b".
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string watchLine(const RuleOptions& rules) {
    std::string line = "watch rules";
    for (const std::string& r : rules.skip) line += " skip " + r;
    for (const std::string& w : rules.allowedWarnings) line += " allow " + quoted(w);
    return line;
}

// The build indices the content's build list holds after the menu.
std::optional<std::vector<int32_t>> shippedLevels(const std::filesystem::path& content, std::ostream& err) {
    // This world serves only to read the build list and is gone on return. Counting starts at 1
    // because 0 is the menu, and ends at the first index missing, so the result is 1 ... N without
    // gaps.
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    try {
        scenes.setContentRoot(content);
    } catch (const SceneLoadError& e) {
        err << "parkway chaos: content folder " << content.string() << ": " << printable(e.what()) << "\n";
        return std::nullopt;
    }
    std::vector<int32_t> levels;
    for (int32_t i = 1; scenes.hasBuildIndex(i); ++i) levels.push_back(i);
    return levels;
}

// What is kept of a run, copied out because the runner ends with play().
struct Played {
    int status = 0;
    std::string errors;  // what the runner said
    std::optional<RuleBreak> broke;
    uint64_t frames = 0;
};

// Plays one script with a fresh runner. A non-null record marks the chaos run: its input is
// recorded and it stops at the break. With null nothing is recorded and the script goes on to its
// last line.
Played play(const ChaosOptions& options, const Script& script, std::ostream* record) {
    // The chaos run stops at the break; a replay plays on to its expectation.
    const bool chaos = record != nullptr;
    RunOptions run;
    run.content = options.content;
    std::ostringstream errors;
    Runner runner(run, errors);
    runner.stopOnRuleBreak(chaos);
    if (record) runner.recordTo(*record);
    if (options.prepare) options.prepare(runner);
    Played p;
    p.status = runner.run(script);
    p.errors = errors.str();
    // There may be no rules object at all, so it is tested before being asked for a break.
    if (runner.rules() && runner.rules()->broken()) p.broke = runner.rules()->broken();
    p.frames = runner.summary().frames;
    return p;
}

std::string fileName(int32_t level, uint32_t seed) {
    return "chaos-level" + std::to_string(level) + "-seed" + std::to_string(seed) + ".scn";
}

}  // namespace

// The prefs lines stand before "start" so that the level begins with them in the store, and "watch
// rules" precedes the chaos player so its input is watched from the first. The same arguments give
// the same text, which a replay relies on.
std::string chaosScript(int32_t level, uint32_t seed, double seconds, const RuleOptions& rules) {
    std::ostringstream s;
    s << "# The chaos player on level " << level << ", seed " << seed << "\n";
    // A player who has got this far: past the menu's first run, the level open, the free vehicle.
    s << "prefs SecondTime 1\nprefs Vehicle0 1\nprefs Cash 1000\n";
    // Capped at 24: level 7 writes 7, level 30 writes 24.
    s << "prefs LevelsClearedAmature " << std::min(level, 24) << "\n";
    s << "prefs LevelsClearedPro 5\n";
    s << "prefs mode " << (level == kProModeScene ? 1 : 0) << "\n";
    s << "prefs SelectedVehicle 0\n";
    s << "start " << level << "\n";
    s << watchLine(rules) << "\n";
    s << "drive chaos " << seed << "\n";
    s << "seconds " << seconds << "\n";
    s << "expect rules held\n";
    return s.str();
}

std::vector<ChaosResult> runChaos(const ChaosOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<int32_t> levels = options.levels;
    if (levels.empty()) {
        auto shipped = shippedLevels(options.content, err);
        // Nothing can be played without the build list. The reason has already gone to err, and
        // the caller gets an empty result.
        if (!shipped) return {};
        levels = *shipped;
    }
    std::vector<ChaosResult> results;
    for (int32_t level : levels)
        for (uint32_t seed : options.seeds) {
            ChaosResult r;
            r.level = level;
            r.seed = seed;
            const std::string name = "level " + std::to_string(level) + " seed " + std::to_string(seed);
            const Script script =
                parseScript(chaosScript(level, seed, options.seconds, options.rules), fileName(level, seed));
            std::ostringstream recording;
            const Played p = play(options, script, &recording);
            r.frames = p.frames;
            r.broke = p.broke;
            // A broken rule takes precedence: error is filled only when no rule broke, so a result
            // carries one cause or the other.
            if (!p.broke && p.status != kPassed) {
                // The runner's message, one line: it ends in a line break.
                r.error = p.errors.substr(0, p.errors.find('\n'));
                // failed() goes by the text of error, so a failed run without a message must still
                // get one or it would count as passed.
                if (r.error.empty()) r.error = "the run failed";
            }
            if (!r.failed()) {
                out << name << ": every rule held, " << r.frames << " frames\n";
                results.push_back(r);
                continue;
            }
            // The recording ends with the frame the rule broke in: no shorter prefix breaks it,
            // as the rules looked at every frame before. The expectation makes it fail there.
            std::string text = "# parkway chaos, " + name + ": ";
            text += r.broke ? "rule " + r.broke->rule + " broke at frame " + std::to_string(r.broke->frame) + ": " +
                                  printable(r.broke->message)
                            : printable(r.error);
            text += "\n# Replays with parkway run FILE --content " + options.content.string() + "\n";
            text += recording.str();
            if (r.broke) text += "expect rules held\n";
            // The error code isn't looked at here: if the folder can't be made, opening the file
            // fails and is reported below.
            std::error_code ec;
            std::filesystem::create_directories(options.out, ec);
            r.written = options.out / fileName(level, seed);
            std::ofstream file(r.written, std::ios::binary);
            file << text;
            // Closing before the test flushes the buffer, so a write that fails only then is
            // noticed too.
            file.close();
            if (!file) {
                err << "parkway chaos: cannot write " << r.written.string() << "\n";
                // An empty path tells the caller and the output below that there is no file. The
                // replay still takes place, since it parses the text held in memory.
                r.written.clear();
            }
            // Played again from the file, it must fail the same way.
            if (r.broke) {
                const Played again = play(options, parseScript(text, r.written.string()), nullptr);
                // A load of a scene that is not there stops the replay there too, as a content error.
                r.reproduced = again.status != kPassed && again.broke && again.broke->rule == r.broke->rule &&
                               again.broke->frame == r.broke->frame;
            }
            out << name << ": ";
            if (r.broke)
                out << "rule " << r.broke->rule << " broke at frame " << r.broke->frame << ": "
                    << printable(r.broke->message) << "\n";
            else
                out << printable(r.error) << "\n";
            if (!r.written.empty())
                out << "  wrote " << r.written.string()
                    << (r.broke ? (r.reproduced ? " (its replay fails the same way)"
                                                : " (its replay does NOT fail the same way)")
                                : "")
                    << "\n";
            results.push_back(r);
        }
    return results;
}

namespace {

// "1,3,5-8"
std::optional<std::vector<int32_t>> parseLevels(const std::string& text, std::string& why) {
    std::vector<int32_t> out;
    std::stringstream in(text);
    std::string part;
    // Accepts a part only if the number fills it: "5x", " 5" and the empty part in "1,,3" are
    // refused, as is a value too big for 32 bits.
    auto number = [](std::string_view s) -> std::optional<int32_t> {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    };
    while (std::getline(in, part, ',')) {
        // The search starts at the second character, so a leading minus belongs to the number:
        // "5-8" splits into 5 and 8, while "-3" is the single number -3, which the caller then
        // refuses as no level.
        const size_t dash = part.find('-', 1);
        auto first = number(std::string_view(part).substr(0, dash));
        auto last = dash == std::string::npos ? first : number(std::string_view(part).substr(dash + 1));
        // Refuses a backwards range such as 8-5, and a span over 1000 so that a slip of the
        // keyboard doesn't fill memory: 1-1001 still passes, 1-1002 doesn't.
        if (!first || !last || *last < *first || *last - *first > 1000) {
            why = "\"" + printable(part) + "\" is not a build index or a range such as 5-8";
            return std::nullopt;
        }
        // Duplicates stay, so "1,1" plays level 1 twice.
        for (int32_t i = *first; i <= *last; ++i) out.push_back(i);
    }
    if (out.empty()) why = "no level given";
    return out.empty() ? std::nullopt : std::optional(out);
}

}  // namespace

// The options write straight into cli when the command line is parsed, so cli must outlive the
// parse. The ranges are checked during it, before runChaosCommand is called.
CLI::App* addChaosCommand(CLI::App& app, ChaosCli& cli) {
    CLI::App* c =
        app.add_subcommand("chaos", "Play levels as a seeded random player with the rules of play checked every frame");
    c->add_option("--levels", cli.levels, "Build indices, e.g. 1,3,5-8 (default: every level)");
    auto* seed = c->add_option("--seed", cli.seed, "Play this one seed")->check(CLI::Range(0u, UINT32_MAX));
    auto* seeds = c->add_option("--seeds", cli.seeds, "Play seeds 1 ... N (default 3)")->check(CLI::Range(1, 100000));
    // Giving both --seed and --seeds is a parse error, which spares runChaosCommand a choice
    // between them.
    seed->excludes(seeds);
    c->add_option("--seconds", cli.seconds, "Frames to play per run, in seconds at 60 fps (default 60)")
        ->check(CLI::Range(0.1, 86400.0));
    c->add_option("--content", cli.content, "Content folder (project.json, scenes/, prefabs/)");
    c->add_option("--out", cli.out, "Folder for the scenarios that replay a broken rule (default chaos-found)");
    c->add_option("--skip", cli.skip, "A rule not to check (repeatable)");
    c->add_option("--allow", cli.allow, "A warning the content expects: lines starting so are no fault (repeatable)");
    return c;
}

// Checks everything before the first run, so a mistyped option costs no playing time. Returns
// kScriptError for bad options or content, kExpectationFailed once a run has failed, otherwise
// kPassed.
int runChaosCommand(const ChaosCli& cli, const CLI::App& command, const std::filesystem::path& defaultContent,
                    std::ostream& out, std::ostream& err) {
    ChaosOptions o;
    o.content = cli.content.empty() ? defaultContent : std::filesystem::path(cli.content);
    std::error_code ec;
    if (!std::filesystem::is_directory(o.content, ec)) {
        err << "parkway chaos: content folder " << o.content.string() << " not found\n";
        return kScriptError;
    }
    o.out = cli.out;
    o.seconds = cli.seconds;
    // Asks whether the option was given and not for its value, since 0 is both the default and a
    // seed one may ask for.
    if (command.count("--seed") > 0) {
        o.seeds = {cli.seed};
    } else {
        // ChaosOptions starts with seeds 1, 2 and 3, which have to go before 1 ... N is filled in.
        o.seeds.clear();
        for (int i = 1; i <= cli.seeds; ++i) o.seeds.push_back(static_cast<uint32_t>(i));
    }
    for (const std::string& r : cli.skip) {
        // An unknown name is an error, as otherwise a misspelt rule would go on being checked
        // without a word.
        if (!ChaosRules::known(r)) {
            std::string list;
            for (const std::string& n : ChaosRules::names()) list += (list.empty() ? "" : ", ") + n;
            err << "parkway chaos: --skip: no rule \"" << printable(r) << "\"; the rules are " << list << "\n";
            return kScriptError;
        }
        o.rules.skip.insert(r);
    }
    o.rules.allowedWarnings = cli.allow;
    // Read even when --levels is given, because the levels asked for are checked against it.
    auto shipped = shippedLevels(o.content, err);
    if (!shipped) return kScriptError;
    if (!cli.levels.empty()) {
        std::string why;
        auto levels = parseLevels(cli.levels, why);
        if (!levels) {
            err << "parkway chaos: --levels: " << why << "\n";
            return kScriptError;
        }
        for (int32_t l : *levels)
            if (std::find(shipped->begin(), shipped->end(), l) == shipped->end()) {
                // The list has no gaps and starts at 1, so its size is also the last index.
                err << "parkway chaos: --levels: no level at build index " << l << " (the levels are 1 ... "
                    << shipped->size() << ")\n";
                return kScriptError;
            }
        o.levels = *levels;
    } else {
        o.levels = *shipped;
    }
    const std::vector<ChaosResult> results = runChaos(o, out, err);
    size_t failed = 0;
    // A broken rule and a content error count alike here.
    for (const ChaosResult& r : results) failed += r.failed() ? 1 : 0;
    out << "chaos: " << results.size() << (results.size() == 1 ? " run, " : " runs, ") << failed << " failed\n";
    return failed > 0 ? kExpectationFailed : kPassed;
}

}  // namespace pw::runner
