/*
 * Turns contact messages into bound operations: each handler filters on the other object, then
 * passes its list and that list's own done flag to fire().
 */
#include "platform/physics/ContactEvents.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/BindingInvoker.h"

namespace pw {

PW_REGISTER(ContactEvents) {
    using C = ContactEvents;
    t.field("tag", &C::tag)
        .field("onTriggerEnter", &C::onTriggerEnter)
        .field("onTriggerExit", &C::onTriggerExit)
        .field("onCollisionEnter", &C::onCollisionEnter)
        .field("minImpactSpeed", &C::minImpactSpeed)
        .field("once", &C::once);
}

bool ContactEvents::matches(const GameObject* other) const {
    return other && (tag.empty() || other->tag() == tag);
}

void ContactEvents::fire(const std::vector<ButtonBinding>& list, const char* name, bool& done) {
    if (once && done) return;
    // Set before the list runs, so with once on, an operation that causes the same event again
    // cannot restart it. It is also set while once is off, so switching once on later blocks a
    // list that has already run.
    done = true;
    BindingInvoker::run(list, gameObject(), name);
}

void ContactEvents::OnTriggerEnter(Collider& other) {
    if (matches(&other.gameObject())) fire(onTriggerEnter, "onTriggerEnter", enterDone_);
}

void ContactEvents::OnTriggerExit(Collider& other) {
    if (matches(&other.gameObject())) fire(onTriggerExit, "onTriggerExit", exitDone_);
}

void ContactEvents::OnCollisionEnter(const Collision& c) {
    // A hit that is too slow leaves hitDone_ alone. With minImpactSpeed 5, a relative velocity of
    // (3, 0, 4) has length 5 and passes.
    if (!matches(c.gameObject()) || glm::length(c.relativeVelocity) < minImpactSpeed) return;
    fire(onCollisionEnter, "onCollisionEnter", hitDone_);
}

}  // namespace pw
