// The soak: a level played headless at full speed for hours of game time, its memory sampled
// every game minute. Fails on memory growth past a bound, on any error line in the log, or
// when the run itself fails. Usage:
//   parkway_soak [--minutes N] [--max-growth-mib M] [--setup FILE] [--loop FILE]
//                [--content DIR] [--fps N] [--samples]
// The setup script runs once (default: traffic level 8 on a bike, past its start dialogue); the loop
// script (default: the autopilot drives the route, then the level is loaded again) is repeated
// until N game minutes have run, so it must run frames. Any level: give --setup/--loop.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

// Traffic level 8 driven by the runner's autopilot along its route to the bay, through the
// generated and path-following cars, the signals and the agents; each lap reloads the level, so
// a day of game time also loads and unloads it about 1,400 times.
constexpr const char* kSetup =
    "prefs SelectedVehicle 1\n"
    "prefs LevelsClearedAmature 8\n"
    "start 8\n"
    "seconds 1\n"
    "click Level/Canvas/ControlDialogue/ButtonsButton\n"
    "seconds 1\n";
// The clear shows a full-screen ad; the player closes it, as on a phone (an ad nobody closes
// stays on screen, held by the simulated network, a few hundred bytes a lap).
constexpr const char* kLoop =
    "drive route\n"
    "seconds 80\n"
    "drive off\n"
    "ad finish skipped\n"
    "call @GameControllerScript gotolevel5 8\n"
    "seconds 1\n"
    "click Level/Canvas/ControlDialogue/ButtonsButton\n"
    "seconds 1\n";

// Under the address sanitizer, freed memory waits in its quarantine and the resident set grows
// by hundreds of MiB; the sanitizer's count of live heap bytes is the measure there.
#if defined(__SANITIZE_ADDRESS__)
#define PW_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PW_SOAK_ASAN 1
#endif
#endif
#ifdef PW_SOAK_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer runtime's
#endif

double residentMiB() {
#ifdef PW_SOAK_ASAN
    return double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#endif
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Samples memory at every whole game minute, at the end of the frame.
struct MemoryProbe : pw::WorldSystem {
    explicit MemoryProbe(pw::World& w) : world(w) {}
    void endOfFrame() override {
        if (world.time() + 1e-6 < 60.0 * double(samples.size() + 1)) return;
        samples.push_back(residentMiB());
    }
    pw::World& world;
    std::vector<double> samples;  // MiB, one per game minute
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

double gameSeconds(const pw::runner::Script& script, int fps) {
    double s = 0;
    for (const auto& c : script.commands) {
        if (const auto* f = std::get_if<pw::runner::cmd::Frames>(&c.body)) s += double(f->count) / fps;
        if (const auto* t = std::get_if<pw::runner::cmd::Seconds>(&c.body)) s += std::ceil(t->seconds * fps - 1e-6) / fps;
    }
    return s;
}

int usage() {
    std::cerr << "usage: parkway_soak [--minutes N] [--max-growth-mib M] [--setup FILE] [--loop FILE] "
                 "[--content DIR] [--fps N] [--samples]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10, maxGrowth = 8;
    int fps = 60;
    bool printSamples = false;
    std::string setupFile, loopFile, content = PARKWAY_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--samples") {
            printSamples = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--minutes") minutes = std::atof(value.c_str());
        else if (arg == "--max-growth-mib") maxGrowth = std::atof(value.c_str());
        else if (arg == "--setup") setupFile = value;
        else if (arg == "--loop") loopFile = value;
        else if (arg == "--content") content = value;
        else if (arg == "--fps") fps = std::atoi(value.c_str());
        else return usage();
    }
    if (minutes < 2 || fps < 1 || maxGrowth <= 0) return usage();

    pw::runner::Script script;
    try {
        const std::string setupText = setupFile.empty() ? kSetup : readFile(setupFile);
        const std::string loopText = loopFile.empty() ? kLoop : readFile(loopFile);
        script = pw::runner::parseScript(setupText, setupFile.empty() ? "soak-setup" : setupFile);
        const pw::runner::Script loop = pw::runner::parseScript(loopText, loopFile.empty() ? "soak-loop" : loopFile);
        const double setupSeconds = gameSeconds(script, fps), loopSeconds = gameSeconds(loop, fps);
        if (loopSeconds <= 0) {
            std::cerr << "parkway_soak: the loop script runs no frames\n";
            return 2;
        }
        const auto repeats = static_cast<long>(std::ceil((minutes * 60 - setupSeconds) / loopSeconds));
        for (long r = 0; r < repeats; ++r)
            script.commands.insert(script.commands.end(), loop.commands.begin(), loop.commands.end());
    } catch (const std::exception& e) {
        std::cerr << "parkway_soak: " << e.what() << "\n";
        return 2;
    }

    std::vector<std::string> errors;
    const int sink = pw::Log::addSink([&](const pw::LogLine& line) {
        if (line.level == pw::LogLevel::Error && errors.size() < 20) errors.push_back(line.text);
    });
    pw::runner::RunOptions options;
    options.content = content;
    options.fps = fps;
    MemoryProbe* probe = nullptr;
    int status = 0;
    {
        pw::runner::Runner runner(options, std::cerr);
        runner.onWorldReady([&](pw::World& world) { probe = &world.system<MemoryProbe>(); });
        status = runner.run(script);
        const std::vector<double> samples = probe ? probe->samples : std::vector<double>{};
        pw::Log::removeSink(sink);

        if (printSamples)
            for (size_t m = 0; m < samples.size(); ++m) std::printf("minute %zu: %.2f MiB\n", m + 1, samples[m]);
        // The first minutes fill caches and pools; growth counts from the second minute on.
        bool failed = status != 0 || !errors.empty();
        if (samples.size() < 2) {
            std::printf("soak: only %zu memory samples\n", samples.size());
            failed = true;
        } else {
            double peak = 0;
            for (size_t m = 1; m < samples.size(); ++m) peak = std::max(peak, samples[m]);
            const double growth = peak - samples[1];
            std::printf("soak: %zu game minutes, %.1f MiB at minute 2, peak %.1f MiB, growth %.2f MiB (bound %.1f), "
                        "%zu error lines, run status %d\n",
                        samples.size(), samples[1], peak, growth, maxGrowth, errors.size(), status);
            if (growth > maxGrowth) failed = true;
        }
        for (const std::string& e : errors) std::printf("error line: %s\n", e.c_str());
        std::printf("soak: %s\n", failed ? "FAILED" : "passed");
        return failed ? 1 : 0;
    }
}
