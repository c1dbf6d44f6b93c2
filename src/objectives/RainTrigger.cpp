/*
 * Sets one object to a fixed state on the player's entry, so repeat entries apply the same state
 * and leaving does not undo it.
 */
#include "objectives/RainTrigger.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

void RainTrigger::OnTriggerEnter(Collider& other) {
    if (enteredByPlayer(other)) setActive(rainTrigger, rainOn);
}

}  // namespace pw

using pw::RainTrigger;
PW_REGISTER(RainTrigger) {
    t.field("rainTrigger", &RainTrigger::rainTrigger).field("rainOn", &RainTrigger::rainOn);
}
