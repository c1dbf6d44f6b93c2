#pragma once
// A lock overlay with a hint that disappears once more than 22 career levels are open.
#include "menu/LevelHintLock.h"

namespace pw {

class Lockenable : public LevelHintLock {
public:
    static constexpr int32_t kOpenAbove = 22;
    Lockenable() : LevelHintLock(kOpenAbove) {}
};

}  // namespace pw
