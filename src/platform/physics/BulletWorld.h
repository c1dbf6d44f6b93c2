#pragma once
// Internal: the Bullet objects of one physics world, with our pair rules plugged in.
// Which pairs meet: anything with a dynamic body; kinematic and static colliders only when one
// side is a trigger (and never two statics); never two parts of the same body.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsRecords.h"

namespace pw {

bool pairWanted(const ProxyTag& a, const ProxyTag& b);

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& dynamics() { return world_; }
    btDbvtBroadphase& broadphase() { return broadphase_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }

    void add(btRigidBody& body);
    void add(btCollisionObject& object);
    void remove(btCollisionObject& object);
    // Wakes the dynamic bodies whose bounds overlap a box (after a static collider moved or left).
    void wakeIn(const btVector3& aabbMin, const btVector3& aabbMax);
    // The same around an object's bounds where it stands now.
    void wakeAround(const btCollisionObject& object);

private:
    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    btDefaultCollisionConfiguration config_;
    Dispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    Filter filter_;
    int balancedLeaves_ = 0;  // leaves of the bounds tree when it was last rebuilt
};

}  // namespace pw
