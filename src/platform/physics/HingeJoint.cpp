/*
 * Ties a hinge component to its world's physics system: enabling adds a joint there, while
 * disabling or destroying the component takes it out. The angle comes from the Bullet constraint
 * once that stands in the world.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(HingeJoint) {
    using H = HingeJoint;
    t.field("connectedBody", &H::connectedBody)
        .field("anchor", &H::anchor)
        .field("axis", &H::axis)
        .field("useLimits", &H::useLimits)
        .field("minAngle", &H::minAngle)
        .field("maxAngle", &H::maxAngle)
        .field("enableCollision", &H::enableCollision);
}

// record_ is left out and so starts null: a copy must not share the original's joint.
HingeJoint::HingeJoint(const HingeJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      useLimits(o.useLimits),
      minAngle(o.minAngle),
      maxAngle(o.maxAngle),
      enableCollision(o.enableCollision) {}

HingeJoint::~HingeJoint() {
    if (record_ && world())
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeJoint(*this);
}

void HingeJoint::OnEnable() {
    world()->system<PhysicsSystem>().addJoint(*this);
}

void HingeJoint::OnDisable() {
    if (record_)
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeJoint(*this);
}

bool HingeJoint::isBuilt() const {
    return record_ && record_->inWorld;
}

float HingeJoint::angle() const {
    // The constraint exists only while inWorld is set, so this test also guards the dereference
    // below.
    if (!isBuilt()) return 0.0f;
    return record_->constraint->getHingeAngle() * 180.0f / 3.14159265358979f;
}

}  // namespace pw
