#pragma once
// A ray-cast wheel on a body: a spring-damper suspension along the wheel object's down axis,
// drive and brake along its forward axis (turned by steerAngle), grip sideways. It belongs to
// the nearest enabled Rigidbody on its object or an ancestor. Model: docs/physics.md.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Collider;
class Rigidbody;
struct WheelRecord;

struct WheelHit {
    Weak<Collider> collider;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float force = 0.0f;         // suspension force, newtons
    float forwardSlip = 0.0f;   // contact speed along the wheel's forward axis, m/s
    float sidewaysSlip = 0.0f;  // contact speed across it, m/s
};

class WheelCollider : public Component {
public:
    Vec3 center{0, 0, 0};  // wheel centre with the suspension fully compressed
    float radius = 0.5f;
    float suspensionDistance = 0.3f;  // travel below center
    float spring = 35000.0f;          // N/m
    float damper = 4500.0f;           // N*s/m
    float targetPosition = 0.5f;      // rest point along the travel: 0 extended, 1 compressed
    float mass = 20.0f;               // kg; sets the spin-up of a wheel in the air
    float forwardFriction = 1.0f;     // grip coefficient along the wheel
    float sidewaysFriction = 1.0f;    // grip coefficient across it
    float motorTorque = 0.0f;         // N*m; positive drives forward
    float brakeTorque = 0.0f;         // N*m, never negative
    float steerAngle = 0.0f;          // degrees about the wheel's up axis; positive turns right

    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    // Signed rotation speed, revolutions per minute; positive when rolling forward.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    std::optional<WheelHit> groundHit() const;
    // Current suspension length, 0 (compressed) to suspensionDistance.
    float suspensionLength() const { return suspensionLength_; }
    // Where the wheel is drawn: centre at the suspension's current length, steer and spin applied.
    void worldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class WheelSolver;
    WheelRecord* record_ = nullptr;
    bool grounded_ = false;
    float rpm_ = 0.0f;
    float omega_ = 0.0f;      // rad/s
    float spinAngle_ = 0.0f;  // degrees, for worldPose
    float suspensionLength_ = 0.0f;
    WheelHit hit_;
};

}  // namespace pw
