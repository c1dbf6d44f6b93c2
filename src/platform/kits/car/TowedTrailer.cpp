/*
 * Joins a trailer to the truck it was built under, then turns it loose. At start it searches
 * upward for a body, gives that body to a hinge that has none, and detaches; from then on it
 * copies the hinge's angle into a plain field.
 */
#include "platform/kits/car/TowedTrailer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TowedTrailer) {
    t.field("towedBy", &TowedTrailer::towedBy).field("hitchAngle", &TowedTrailer::hitchAngle);
}

void TowedTrailer::Start() {
    GameObject* parent = gameObject().parent();
    // Has to come before the detach below, since the search climbs through the parent.
    Rigidbody* truck = parent ? parent->getComponentInParent<Rigidbody>() : nullptr;
    if (truck) towedBy = &truck->gameObject();
    HingeJoint* hinge = gameObject().getComponent<HingeJoint>();
    hitch_ = hinge;
    if (hinge && !hinge->connectedBody && truck) hinge->connectedBody = truck;
    // Under the truck's transform the truck's every step would drag it along rigidly.
    if (parent) gameObject().setParent(nullptr, true);
}

void TowedTrailer::Update() {
    if (const HingeJoint* h = hitch_.get()) hitchAngle = h->angle();
}

}  // namespace pw
