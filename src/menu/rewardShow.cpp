/*
 * Switches a panel on or off. The overloads without arguments pass rewardCanvas to those taking a
 * GameObject, and do nothing when that reference is empty.
 */
#include "menu/rewardShow.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(rewardShow) {
    // show and hide are overloaded, so the casts are needed to pick the versions without
    // arguments.
    t.field("rewardCanvas", &rewardShow::rewardCanvas)
        .op("show", static_cast<void (rewardShow::*)()>(&rewardShow::show))
        .op("hide", static_cast<void (rewardShow::*)()>(&rewardShow::hide));
}

void rewardShow::show(GameObject& panel) {
    panel.setActive(true);
}

void rewardShow::hide(GameObject& panel) {
    panel.setActive(false);
}

void rewardShow::show() {
    if (GameObject* o = rewardCanvas.get()) show(*o);
}

void rewardShow::hide() {
    if (GameObject* o = rewardCanvas.get()) hide(*o);
}

}  // namespace pw
