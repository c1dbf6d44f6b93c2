#pragma once
// Pays the daily-reward calendar's claims into the player's cash. Subscribed while enabled,
// so one enabled component hears each claim exactly once.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/kits/KitEvent.h"

namespace pw {

class scripttt : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The calendar's claim event: day d was claimed.
    void OnClaimPrize(int32_t day);

private:
    KitEvent<int32_t>::Id subscription_ = 0;
};

}  // namespace pw
