#pragma once
// The window side of `parkway`: plays a script in a window at its own pace, or offscreen to a
// PNG (`parkway shot`).
#include "Cli.h"

namespace pw::runner {

class DesktopHost : public WindowHost {
public:
    int play(Runner& runner, const Script& script, bool keepPlaying) override;
    int shot(Runner& runner, const Script& script, const std::filesystem::path& out, int width, int height,
             bool debugPanel) override;
};

}  // namespace pw::runner
