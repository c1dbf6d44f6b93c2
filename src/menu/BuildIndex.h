#pragma once
// Where the scenes sit in the build list. The menu and the level controllers agree on these.
#include <cstdint>

namespace pw {

class BuildIndex {
public:
    static constexpr int32_t kMenu = 0;
    static constexpr int32_t kFirstLevel = 1;  // the level with the opening cut scene
    static constexpr int32_t kFreeRoam = 19;
    static constexpr int32_t kProMode = 21;
    // The menu's hand-off value for free roam; the free-roam start loads kFreeRoam itself.
    static constexpr int32_t kFreeRoamLoadLevel = 6;

    // Career level n (1-based) is scene n.
    static constexpr int32_t careerLevel(int32_t n) { return n; }
    // The level after the one in `current`, whatever that scene is.
    static constexpr int32_t next(int32_t current) { return current + 1; }
};

}  // namespace pw
