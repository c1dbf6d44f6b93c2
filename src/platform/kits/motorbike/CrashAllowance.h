#pragma once
// What a level offers the motorbike kit: how many crashes the kit may recover by resetting the
// bike, and what happens once they are all used. The game's level controller implements it; the
// kit finds it by type.
#include <cstdint>

namespace pw {

class CrashAllowance {
public:
    virtual ~CrashAllowance() = default;
    virtual int32_t crashAllowance() const = 0;
    // A crash came after the last allowed one: the kit no longer resets the bike. Told once per
    // such crash; the level decides the outcome.
    virtual void crashAllowanceSpent() {}
};

}  // namespace pw
