/*
 * Handles the rewarded video through two stored flags and switches the related canvases. A request
 * sets one flag; payRewardVideo watches the other, pays and clears it. No state is kept here.
 */
#include "menu/MenuRewards.h"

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
    setActive(rewardcanvas, on);
}

MainMenuState MenuRewards::leaveEarnCash(const Weak<GameObject>& adCashCanvas,
                                         const Weak<GameObject>& vehicleSelectionCanvas) {
    if (GameObject* o = adCashCanvas.get()) o->setActive(false);
    if (GameObject* o = vehicleSelectionCanvas.get()) o->setActive(true);
    return MainMenuState::VehicleSelectionScreen;
}

bool MenuRewards::payRewardVideo(PrefStore& prefs, const Weak<Text>& cashText) {
    if (prefs.getInt(PrefKeys::kRewardVideoFinished) != 1) return false;
    const int32_t cash = PrefKeys::addCash(prefs, kRewardVideoCash);
    // A missing text does not stop the payment, which is already stored.
    if (Text* t = cashText.get()) t->text = std::to_string(cash);
    // Clearing the flag makes the next call return false, so one video pays once.
    prefs.setInt(PrefKeys::kRewardVideoFinished, 0);
    return true;
}

}  // namespace pw
