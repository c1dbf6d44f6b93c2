/*
 * Pushes a Player-tagged collider's body along world X while it stays inside. The body must sit on
 * the collider's own object, and a heavier one gains less speed per step.
 */
#include "vehicle/addingfourcetobikescript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(addingfourcetobikescript) {
    t.field("thrust", &addingfourcetobikescript::thrust);
}

void addingfourcetobikescript::OnTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* body = other.gameObject().getComponent<Rigidbody>()) body->AddForce({thrust, 0, 0}, ForceMode::Impulse);
    Log::info("force", &gameObject());
}

}  // namespace pw
