#pragma once
// The crash counter that every rider of a world shares. Kept per world rather than in a
// process-wide static, so two worlds (tests, a reloaded client) never see each other's count.
#include <cstdint>

#include "platform/core/World.h"

namespace pw {

class RiderCrashCounter : public WorldSystem {
public:
    explicit RiderCrashCounter(World&) {}
    int32_t count = 0;
};

}  // namespace pw
