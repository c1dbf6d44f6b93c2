#pragma once
// The program run in-process as a user runs it: what it printed and its status, and the small
// files its tests hand it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parkway/Cli.h"

namespace pw::runner {

struct Said {
    int status = -1;
    std::string out, err;
};

inline Said runParkway(std::vector<std::string> args, WindowHost* window = nullptr) {
    args.insert(args.begin(), "parkway");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Said s;
    s.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), PARKWAY_CONTENT_DIR, out, err, window);
    s.out = out.str();
    s.err = err.str();
    return s;
}

inline std::string writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

}  // namespace pw::runner
