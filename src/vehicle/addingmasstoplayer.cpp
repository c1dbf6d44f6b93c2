/*
 * Overrides the mass and drag of a Player-tagged body inside the zone and sets fixed values on
 * exit.
 */
#include "vehicle/addingmasstoplayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(addingmasstoplayer) {
    t.field("amountofmass", &addingmasstoplayer::amountofmass).field("amountofdrag", &addingmasstoplayer::amountofdrag);
}

void addingmasstoplayer::OnTriggerStay(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* body = other.gameObject().getComponent<Rigidbody>()) {
        // Written again on each stay call, so where two zones overlap, leaving one sets 2000 just
        // until the other's next call.
        body->mass = amountofmass;
        body->drag = amountofdrag;
    }
    Log::info("working", &gameObject());
}

void addingmasstoplayer::OnTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* body = other.gameObject().getComponent<Rigidbody>()) {
        body->mass = kMassAfter;
        body->drag = 0;
    }
}

}  // namespace pw
