/*
 * Nothing is created here: the objects are already in the scene, Start deactivates them and the
 * player's entry activates them, so later entries add no more.
 */
#include "objectives/triggerforobjectspawn.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

void triggerforobjectspawn::Start() { setActive(spheres, false); }

void triggerforobjectspawn::OnTriggerEnter(Collider& other) {
    if (enteredByPlayer(other)) setActive(spheres, true);
}

}  // namespace pw

using pw::triggerforobjectspawn;
PW_REGISTER(triggerforobjectspawn) {
    t.field("spheres", &triggerforobjectspawn::spheres);
}
