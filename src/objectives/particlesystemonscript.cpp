/*
 * Start switches the effect's object off whatever state the scene gave it, and the player's entry
 * switches it on; nothing here turns it off again.
 */
#include "objectives/particlesystemonscript.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

void particlesystemonscript::Start() { setActive(particles, false); }

void particlesystemonscript::OnTriggerEnter(Collider& other) {
    if (enteredByPlayer(other)) setActive(particles, true);
}

}  // namespace pw

using pw::particlesystemonscript;
PW_REGISTER(particlesystemonscript) {
    t.field("particles", &particlesystemonscript::particles);
}
