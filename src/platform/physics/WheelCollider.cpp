/*
 * Ties a wheel's life to the physics system and answers questions about its latest state. Enabling
 * registers the wheel, and disabling or destroying it removes it while it has a record.
 * WheelSolver writes the contact, spin and suspension values between those calls, and the getters
 * here only read them.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Registry.h"

namespace pw {

// Copies the settings only. The record, contact and spin keep their defaults, so a copy is not
// registered until its own OnEnable. A new setting must be added to this list too.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o),
      center(o.center),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      spring(o.spring),
      damper(o.damper),
      targetPosition(o.targetPosition),
      mass(o.mass),
      forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle) {}

WheelCollider::~WheelCollider() {
    if (record_ && world())
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeWheel(*this);
}

void WheelCollider::OnEnable() {
    // Starts fully extended, so worldPose() has a sensible length before the first step.
    suspensionLength_ = suspensionDistance;
    world()->system<PhysicsSystem>().addWheel(*this);
}

void WheelCollider::OnDisable() {
    if (record_)
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeWheel(*this);
    // Clearing this also hides the old hit_ from groundHit().
    grounded_ = false;
    rpm_ = omega_ = 0;
}

std::optional<WheelHit> WheelCollider::groundHit() const {
    if (!grounded_) return std::nullopt;
    return hit_;
}

void WheelCollider::worldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    const Vec3 up = t.up();
    position = t.transformPoint(center) - up * suspensionLength_;
    // Applied right to left: spin about the wheel's own axle, then the object's rotation, then
    // steering about its up axis. Another order would tilt the axle as the wheel spins.
    rotation = math::angleAxis(steerAngle, up) * t.rotation() * math::angleAxis(spinAngle_, math::kRight);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    return record_ && record_->body ? record_->body->body : nullptr;
}

}  // namespace pw

using pw::WheelCollider;

PW_REGISTER(WheelCollider) {
    t.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .atLeast(0)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("targetPosition", &WheelCollider::targetPosition)
        .field("mass", &WheelCollider::mass)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}
