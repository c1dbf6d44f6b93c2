/*
 * On trigger entry, assigns kMass to the Rigidbody on the Player-tagged object itself; entering
 * again changes nothing further, and a tagged object without a body is merely logged.
 */
#include "vehicle/mass_increasing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(mass_increasing) {}

void mass_increasing::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* body = other.gameObject().getComponent<Rigidbody>()) body->mass = kMass;
    Log::info("working", &gameObject());
}

}  // namespace pw
