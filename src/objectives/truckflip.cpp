/*
 * Loses the level when the player stays tipped for too long while the stored mode is 1. A delayed
 * lookup finds the player and the controller, and Update does nothing until there is a player.
 * From then on it adds up tipped time and starts over after a single upright frame.
 */
#include "objectives/truckflip.h"

#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(truckflip) {
    t.field("flipTime", &truckflip::flipTime).op("findPlayer", &truckflip::findPlayer);
}

bool truckflip::tippedOver(float roll, float pitch) {
    // Both bounds are exclusive, so an angle of exactly kLow or kHigh counts as upright.
    auto tipped = [](float a) { return a > kLow && a < kHigh; };
    return tipped(roll) || tipped(pitch);
}

void truckflip::Start() {
    Invoke("findPlayer", kStartDelay);
}

void truckflip::findPlayer() {
    player_ = world()->findWithTag("Player");
    controller_.find(*world());
}

void truckflip::Update() {
    GameObject* player = player_.get();
    if (!player || failed_ || world()->prefs().getInt(PrefKeys::kMode) != 1) return;
    const Vec3 e = player->transform().eulerAngles();
    // Heading, the y angle, plays no part in the test.
    if (!tippedOver(e.z, e.x)) {
        flipTime = 0;
        return;
    }
    flipTime += world()->deltaTime();
    if (flipTime <= kFailTime) return;
    Log::info("level fail due to rotation", &gameObject());
    // Latched before the report, so later updates return early and the loss is reported once.
    failed_ = true;
    controller_.gameOver();
}

}  // namespace pw
