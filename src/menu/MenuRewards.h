#pragma once
// The menu's side of the rewarded video and of the earn-cash screen. MainMenuScript's
// VideoRewardVideo, rewardon, rewardoff and NetworkBackButton, and its per-frame payout,
// are these calls on its own fields.
#include <cstdint>

#include "menu/MainMenuState.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;
class PrefStore;
class Text;

class MenuRewards {
public:
    static constexpr int32_t kRewardVideoCash = 1000;

    // VideoRewardVideo: the ad component shows a rewarded video on its next frame.
    static void requestRewardVideo(PrefStore& prefs);
    // rewardon / rewardoff.
    static void showRewardPanel(const Weak<GameObject>& rewardcanvas, bool on);
    // NetworkBackButton: the earn-cash screen is left towards the vehicle screen; returns the
    // menu state to take.
    static MainMenuState leaveEarnCash(const Weak<GameObject>& adCashCanvas,
                                       const Weak<GameObject>& vehicleSelectionCanvas);
    // Every menu frame: a finished rewarded video pays kRewardVideoCash once. True when it paid.
    static bool payRewardVideo(PrefStore& prefs, const Weak<Text>& cashText);
};

}  // namespace pw
