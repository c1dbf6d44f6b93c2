#include "menu/MenuRewards.h"

#include <limits>
#include <string>

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"

namespace pw {

void MenuRewards::requestRewardVideo(PrefStore& prefs) {
    prefs.setInt(PrefKeys::kRewardAd, 1);
}

void MenuRewards::showRewardPanel(const Weak<GameObject>& rewardcanvas, bool on) {
    if (GameObject* o = rewardcanvas.get()) o->setActive(on);
}

MainMenuState MenuRewards::leaveEarnCash(const Weak<GameObject>& adCashCanvas,
                                         const Weak<GameObject>& vehicleSelectionCanvas) {
    if (GameObject* o = adCashCanvas.get()) o->setActive(false);
    if (GameObject* o = vehicleSelectionCanvas.get()) o->setActive(true);
    return MainMenuState::VehicleSelectionScreen;
}

bool MenuRewards::payRewardVideo(PrefStore& prefs, const Weak<Text>& cashText) {
    if (prefs.getInt(PrefKeys::kRewardVideoFinished) != 1) return false;
    const int32_t cash = addCash(prefs.getInt(PrefKeys::kCash), kRewardVideoCash);
    prefs.setInt(PrefKeys::kCash, cash);
    if (Text* t = cashText.get()) t->text = std::to_string(cash);
    prefs.setInt(PrefKeys::kRewardVideoFinished, 0);
    return true;
}

int32_t MenuRewards::addCash(int32_t cash, int32_t amount) {
    const int64_t sum = int64_t{cash} + int64_t{amount};
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace pw
