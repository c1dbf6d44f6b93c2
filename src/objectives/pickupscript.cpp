/*
 * Start hides the effect so that it can appear at the moment the tire goes; neither change is
 * undone here, so another entry applies the same states.
 */
#include "objectives/pickupscript.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

void pickupscript::Start() { setActive(particle, false); }

void pickupscript::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(particle, true);
    setActive(tire, false);
}

}  // namespace pw

using pw::pickupscript;
PW_REGISTER(pickupscript) {
    t.field("tire", &pickupscript::tire).field("particle", &pickupscript::particle);
}
