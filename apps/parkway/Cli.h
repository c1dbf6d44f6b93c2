#pragma once
// The `parkway` command line: `run SCRIPT [--window]`, `play [--window]`, `shot SCRIPT`,
// --help, --version.
#include <filesystem>
#include <ostream>

namespace pw::runner {

class Runner;
struct Script;

// The window side of the program (apps/parkway/window); builds and tests without one pass
// none, and then --window and shot are refused.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Plays the script in a window at its own pace. keepPlaying: after the last command the
    // game goes on until the window is closed or the game quits.
    virtual int play(Runner& runner, const Script& script, bool keepPlaying) = 0;
    // Plays the script offscreen and writes its last frame to out as a PNG, with the debug panel
    // open when asked.
    virtual int shot(Runner& runner, const Script& script, const std::filesystem::path& out, int width, int height,
                     bool debugPanel) = 0;
};

// Returns the process exit status. Usage errors give 2, like script errors.
int runCommandLine(int argc, const char* const* argv, const std::filesystem::path& defaultContent, std::ostream& out,
                   std::ostream& err, WindowHost* window = nullptr);

}  // namespace pw::runner
