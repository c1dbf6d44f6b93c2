/*
 * Ties a collider's enabled life to the physics system: enabling adds it, and disabling or
 * destroying it asks for its removal while record_ is set.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Registry.h"

namespace pw {

// record_ stays null in the copy: the record belongs to the original, and the copy joins through
// its own OnEnable.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    if (record_ && world())
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeCollider(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

void Collider::OnEnable() {
    world()->system<PhysicsSystem>().addCollider(*this);
}

void Collider::OnDisable() {
    if (record_)
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeCollider(*this);
}

void Collider::describeBase(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

}  // namespace pw
