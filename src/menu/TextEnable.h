#pragma once
// A lock overlay with a hint that disappears once more than 12 career levels are open.
#include "menu/LevelHintLock.h"

namespace pw {

class TextEnable : public LevelHintLock {
public:
    static constexpr int32_t kOpenAbove = 12;
    TextEnable() : LevelHintLock(kOpenAbove) {}
};

}  // namespace pw
