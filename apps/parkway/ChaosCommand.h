#pragma once
// `parkway chaos`: the chaos player over levels and seeds with every rule watched. A broken
// rule stops that run and leaves a scenario in the out folder: the input up to the frame it
// broke in, ending in `expect rules held`, which `parkway run` plays to the same failure.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ChaosRules.h"

namespace CLI {
class App;
}

namespace pw::runner {

class Runner;

struct ChaosOptions {
    std::vector<int32_t> levels;  // build indices; empty: every level of the build list
    std::vector<uint32_t> seeds{1, 2, 3};
    double seconds = 60;  // of frames per run (1/60 s each)
    std::filesystem::path content;
    std::filesystem::path out = "chaos-found";
    RuleOptions rules;
    // Called with every runner before it runs (the chaos run and the replay): tests plant faults.
    std::function<void(Runner&)> prepare;
};

struct ChaosResult {
    int32_t level = 0;
    uint32_t seed = 0;
    uint64_t frames = 0;
    std::optional<RuleBreak> broke;
    std::string error;              // a content error or an exception out of the game
    std::filesystem::path written;  // the scenario that replays a failure
    bool reproduced = false;        // its replay failed the same rule
    bool failed() const { return broke || !error.empty(); }
};

// The script a run plays, before any input: the store a player who reached the level has, the
// level, the rules and the player.
std::string chaosScript(int32_t level, uint32_t seed, double seconds, const RuleOptions& rules);

// Runs every level with every seed. Lines for each run go to out; problems with the options to
// err (and an empty result).
std::vector<ChaosResult> runChaos(const ChaosOptions& options, std::ostream& out, std::ostream& err);

// The command line's part.
struct ChaosCli {
    std::string levels, content, out = "chaos-found";
    uint32_t seed = 0;
    int seeds = 3;
    double seconds = 60;
    std::vector<std::string> skip, allow;
};
CLI::App* addChaosCommand(CLI::App& app, ChaosCli& cli);
int runChaosCommand(const ChaosCli& cli, const CLI::App& command, const std::filesystem::path& defaultContent,
                    std::ostream& out, std::ostream& err);

}  // namespace pw::runner
