// Runs arbitrary scenario scripts through the command line, as `parkway run` would, with the
// shipped content: not only parsing but every command executed, outputs written and the store
// kept. An optional first line "#! ARGS" gives options (--prefs, --record, --state-trace with
// file names kept inside a folder of the input's own, --seed, --fps). The folder starts with a
// store, prefs.sqlite, holding the key "fuzz-seed": besides crashes, the target fails (abort)
// when a run leaves that store unreadable or without the key (an output written over it, say)
// and the script deleted no key itself.
// Scripts running more than a few hundred frames are skipped, so every input stays short.
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "parkway/Cli.h"
#include "parkway/ScriptParser.h"
#include "platform/prefs/PrefStore.h"

namespace {
namespace fs = std::filesystem;
using namespace pw::runner;

constexpr double kMaxFrames = 600;

// The frames a script would run at fps; parse errors count as none (the run refuses it).
double framesOf(const std::string& text, int fps) {
    try {
        double frames = 0;
        for (const Command& c : parseScript(text, "fuzz.scn").commands) {
            if (const auto* f = std::get_if<cmd::Frames>(&c.body)) frames += static_cast<double>(f->count);
            if (const auto* s = std::get_if<cmd::Seconds>(&c.body)) frames += std::ceil(s->seconds * fps);
            if (std::holds_alternative<cmd::Start>(c.body)) frames += 1;
        }
        return frames;
    } catch (const ScriptError&) {
        return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> options;
    if (text.rfind("#!", 0) == 0) {
        const size_t end = text.find('\n');
        std::istringstream words(text.substr(2, end == std::string::npos ? std::string::npos : end - 2));
        for (std::string w; words >> w;) options.push_back(w);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }

    std::string name = (fs::temp_directory_path() / "parkway-run-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data())) return 0;
    const fs::path dir = name;
    const fs::path script = dir / "script.scn";
    std::ofstream(script, std::ios::binary) << text;
    const fs::path store = dir / "prefs.sqlite";
    pw::PrefStore::open(store)->setInt("fuzz-seed", 1);

    // Options as a user gives them, with every file name kept inside the folder.
    std::vector<std::string> args{"parkway", "run", script.string(), "--content", PARKWAY_CONTENT_DIR};
    int fps = 60;
    for (size_t i = 0; i + 1 < options.size(); i += 2) {
        const std::string& option = options[i];
        std::string value = options[i + 1];
        if (option == "--prefs" || option == "--record" || option == "--state-trace") {
            value = (dir / fs::path(value).filename()).string();
        } else if (option == "--fps") {
            fps = std::atoi(value.c_str());
        } else if (option != "--seed") {
            continue;
        }
        args.push_back(option);
        args.push_back(value);
    }
    if (framesOf(text, fps < 1 || fps > 1000 ? 60 : fps) <= kMaxFrames) {
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        runCommandLine(static_cast<int>(argv.size()), argv.data(), PARKWAY_CONTENT_DIR, out, err);
        // Whatever the run did, the store must still open and hold what it held.
        if (text.find("prefs-delete") == std::string::npos) {
            try {
                if (!pw::PrefStore::open(store)->hasKey("fuzz-seed")) {
                    std::fprintf(stderr, "run_fuzz: the run lost what the store held\n");
                    std::abort();
                }
            } catch (const pw::PrefStoreError& e) {
                std::fprintf(stderr, "run_fuzz: the run left the store unreadable: %s\n", e.what());
                std::abort();
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
