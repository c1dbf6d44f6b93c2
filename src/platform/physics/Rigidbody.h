#pragma once
// A simulated body. Colliders on its object and below it (down to the next Rigidbody) make
// its shape. Fields are read every fixed step, so game code may simply assign them.
// Drag, message delivery and the other rules are in docs/physics.md.
#include <cstdint>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

struct BodyRecord;
class PhysicsSystem;

enum class ForceMode : int32_t {
    Force = 0,           // newtons, over the next step
    Acceleration = 5,    // m/s^2 over the next step, whatever the mass
    Impulse = 1,         // N*s, at once: velocity changes by J / mass
    VelocityChange = 2,  // m/s, at once, whatever the mass
};

// Flags; freeze axes are world axes.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

class Rigidbody final : public Component {
public:
    float mass = 1.0f;          // kg; values below 1e-4 are taken as 1e-4
    float drag = 0.0f;          // 1/s: each fixed step multiplies the velocity by 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;  // moved by code only; pushes dynamic bodies, ignores forces
    // Swept through each step: stops where it first touches another body instead of ending the
    // step inside it (a fast vehicle ramming a car side-on). Costs a sweep per step while it moves.
    bool continuousCollision = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Local centre of mass; NaN (the default) means computed from the colliders.
    Vec3 centerOfMassSetting{std::numeric_limits<float>::quiet_NaN()};

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // ---- state
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    // Velocity of the body at a world point (rotation included).
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    Vec3 position() const;
    Quat rotation() const;

    // Centre of mass in the object's local axes (unscaled units).
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local) { centerOfMassSetting = local; }
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments of inertia, kg m^2.
    Vec3 inertiaTensor() const;

    // ---- forces (no effect on kinematic or disabled bodies)
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // ---- moving
    // Kinematic: moves there during the next step, pushing what is in the way.
    // Dynamic: a teleport. Both keep the velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);
    // Both in one: a kinematic body gets one target instead of two.
    void MovePositionAndRotation(const Vec3& position, const Quat& rotation);
    // Turns the body where it stands, for a rig that steers it every step. A dynamic body turns
    // in the physics world and its object follows at the step's write-back, where a teleport
    // would write the object twice; a kinematic one turns as with MoveRotation.
    void steerRotation(const Quat& rotation);
    // Puts the body and its object at a pose at once; velocity is kept unless cleared.
    void teleport(const Vec3& position, const Quat& rotation, bool clearVelocity = false);

    void WakeUp();
    void Sleep();
    bool isSleeping() const;
    bool inWorld() const { return record_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class JointSolver;
    BodyRecord* ready() const;  // the record, with pending field and shape changes applied
    // A teleport keeping the velocity, with r as ready() just returned it (nullptr out of the world).
    void place(BodyRecord* r, const Vec3& position, const Quat& rotation);
    BodyRecord* record_ = nullptr;
};

}  // namespace pw
