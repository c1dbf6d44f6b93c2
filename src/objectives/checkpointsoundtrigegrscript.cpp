/*
 * Runs a timed sequence on the player's entry: the sound object goes on, then off after 1.5 s, and
 * the zone goes off 1 s after that, 2.5 s after entry.
 */
#include "objectives/checkpointsoundtrigegrscript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(checkpointsoundtrigegrscript) {
    t.field("pickupsound", &checkpointsoundtrigegrscript::pickupsound);
}

void checkpointsoundtrigegrscript::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    Log::info("kam nhe karta", &gameObject());
    setActive(pickupsound, true);
    StartCoroutine(playOnce());
}

Routine checkpointsoundtrigegrscript::playOnce() {
    co_await WaitSeconds(kSoundTime);
    setActive(pickupsound, false);
    co_await WaitSeconds(kZoneOffAfter);
    // The zone is deactivated, not destroyed, so the object and its settings stay in the scene.
    gameObject().setActive(false);
}

}  // namespace pw
