#pragma once
// What a level offers the motorbike kit: how many crashes the kit may recover by resetting the
// bike. The game's level controller implements it; the kit finds it by type.
#include <cstdint>

namespace pw {

class CrashAllowance {
public:
    virtual ~CrashAllowance() = default;
    virtual int32_t crashAllowance() const = 0;
};

}  // namespace pw
