#pragma once
// The physics world of one World: Bullet behind a pimpl. Components join and leave it from
// their OnEnable / OnDisable; the world steps it in the fixed step, after FixedUpdate, and then
// delivers trigger and collision messages (enter, stay, exit).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace pw {

class Collider;
class GameObject;
class HingeJoint;
class Rigidbody;
class WheelCollider;
struct BodyRecord;
struct ColliderRecord;
struct PhysicsScene;

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void fixedStep(float dt) override;

    // Membership, called by the components.
    // notify = false leaves out the exit messages (a component dying without OnDisable).
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body, bool notify = true);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider, bool notify = true);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    void addJoint(HingeJoint& joint);
    void removeJoint(HingeJoint& joint);

    // Queries; see Physics.h. mask is a set of layer bits.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask);
    void raycastFan(const Vec3& origin, std::span<const Vec3> directions, float maxDistance,
                    std::span<std::optional<RaycastHit>> hits, uint32_t mask, Physics::NearBodies* near = nullptr);

    // Bullet's stock rayTest on the same world and filter: the reference the fast paths are held
    // to (tests, benchmark). Game code uses raycast.
    std::optional<RaycastHit> raycastBullet(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t mask);

    void syncTransforms();
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    World& world() const { return world_; }
    PhysicsScene& scene() { return *scene_; }
    // Fixed steps taken so far.
    uint64_t stepCount() const;
    // Colliders without a body wait to join the Bullet world until it is next used (a scene
    // load adds them together); how many wait, and the depth of the bounds tree they join.
    size_t waitingColliders() const;
    // Touching pairs the messages keep track of: triggers, and collisions that one side hears.
    size_t contactPairs() const;
    // Bodies asleep and out of the step (see BulletWorld::park).
    int parkedBodies() const;
    int boundsTreeDepth();
    // A body's record with its pending field and shape changes applied (nullptr when not in the
    // world); with catchUp, also a move of its object by code.
    BodyRecord* prepare(Rigidbody& body, bool catchUp = true);

private:
    static BodyRecord* bodyAbove(const GameObject& object);
    void bindCollider(ColliderRecord& record);
    void unbindCollider(ColliderRecord& record);
    void refreshWheels();
    void flush();
    void refreshAabbs();
    std::optional<RaycastHit> castOne(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                      bool stock);

    World& world_;
    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace pw
