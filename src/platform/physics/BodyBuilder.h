#pragma once
// Internal: keeps a body's Bullet side in line with its Rigidbody fields, its colliders and its
// object's pose. The Bullet body frame sits at the centre of mass on the principal axes;
// comFrame maps it to the object's frame.
#include "platform/physics/PhysicsScene.h"

namespace pw {

class BodyBuilder {
public:
    // Bullet multiplies the two frictions of a contact: sqrt(0.6) each gives 0.6 between two colliders.
    static constexpr float kFriction = 0.7746f;

    // Shapes, mass properties and world membership, from scratch.
    static void rebuild(PhysicsScene& scene, BodyRecord& body);
    // Mass, drag, gravity, kinematic flag, constraints; a new centre of mass marks a rebuild.
    static void applyFields(PhysicsScene& scene, BodyRecord& body);
    // Colliders that moved or changed under the body mark a rebuild; those that left it go to rebind.
    static void checkColliders(PhysicsScene& scene, BodyRecord& body, std::vector<ColliderRecord*>& rebind);
    // A dirty body is rebuilt; one whose object code moved jumps to it.
    static void catchUp(PhysicsScene& scene, BodyRecord& body);
    // The body jumps to its object's pose.
    static void teleport(PhysicsScene& scene, BodyRecord& body, bool clearVelocity);
    // The object follows the body after a step.
    static void writeBack(PhysicsScene& scene, BodyRecord& body);
    static void placeTriggers(PhysicsScene& scene, BodyRecord& body);
    // Takes the body and its trigger objects out of the Bullet world.
    static void leaveWorld(PhysicsScene& scene, BodyRecord& body);

    // True when the collider has no shape yet, or its fields or scale changed since it was built.
    static bool shapeStale(const ColliderRecord& collider);
    // Builds or rebuilds the collider's shape if it is stale; true when rebuilt.
    static bool refreshShape(ColliderRecord& collider);
    // The collider's shape pose in the frame of `frame` (its body's object), from local transforms only.
    static void poseIn(const Collider& collider, const GameObject& frame, Vec3& position, Quat& rotation);
    // Bullet's damping for a drag, and the factor left over that Bullet's float damping cannot hold.
    static void dampingFor(float drag, float dt, float& bulletDamping, float& extraFactor);
};

}  // namespace pw
