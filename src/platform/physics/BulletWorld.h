#pragma once
// Internal: the Bullet objects of one physics world, with our pair rules plugged in.
// Which pairs meet: anything with a dynamic body; kinematic and static colliders only when one
// side is a trigger (and never two statics); never two parts of the same body.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace pw {

bool pairWanted(const ProxyTag& a, const ProxyTag& b);

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // The Bullet world with every object added so far in it.
    btDiscreteDynamicsWorld& dynamics() {
        settle();
        return world_;
    }
    btDbvtBroadphase& broadphase() {
        settle();
        return broadphase_;
    }
    btCollisionDispatcher& dispatcher() {
        settle();
        return dispatcher_;
    }

    void add(btRigidBody& body);
    // A collider without a body (a static collider or trigger) waits, and joins the world with
    // the others waiting at the next use of the world: a scene load adds thousands at once,
    // which go into the bounds tree together in an order that keeps it balanced.
    void add(btCollisionObject& object);
    void remove(btCollisionObject& object);
    // In the world, or waiting to join it.
    bool holds(const btCollisionObject& object) const;
    // After moving an object: its bounds in the tree follow (a waiting one gets them as it joins).
    void updateAabb(btCollisionObject& object);
    btVector3 gravity() const { return world_.getGravity(); }
    // A body swept through each step (continuous collision, ContinuousCollision.cpp). Kept in the
    // body's user index 2, which the step reads without a visit to our records.
    static void setSwept(btRigidBody& body, bool swept) { body.setUserIndex2(swept ? 1 : -1); }
    static bool swept(const btCollisionObject& object) { return object.getUserIndex2() == 1; }
    // Puts every waiting object into the world.
    void settle();
    std::size_t waiting() const { return waiting_.size(); }
    // Wakes the dynamic bodies whose bounds overlap a box (after a static collider moved or left).
    void wakeIn(const btVector3& aabbMin, const btVector3& aabbMax);
    // The same around an object's bounds where it stands now.
    void wakeAround(const btCollisionObject& object);

    // Touching pairs the world solves at most: bodies piled at one point (thousands spawned at
    // one spot) would otherwise cost minutes a step, growing with the square of their number.
    // Far above any level (a few hundred pairs), plus two for each object, so a town spread out
    // (ten thousand cars, each on the ground) is never taken for a pile.
    static constexpr int kMaxPairs = 8192;
    static constexpr int kPairsPerObject = 2;
    int pairLimit() const { return kMaxPairs + kPairsPerObject * world_.getNumCollisionObjects(); }
    // Pairs turned away for the cap since the last call, and two of their objects.
    struct Crowding {
        int refused = 0;
        int limit = 0;  // the cap at the time
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
    };
    // The bodies turned away stop being simulated (see the filter). The crowding since the last
    // call, when it is new (none the call before): one warning per crowded spell.
    std::optional<Crowding> takeNewCrowding();

    // Parking. A town's cars asleep at the kerb cost Bullet a visit each in every pass of every
    // step (activation, islands, pairs) though none of them moves. A parked body is asleep and
    // out of the step: off Bullet's object lists, its pairs and their contacts dropped, while its
    // proxy stays in the bounds tree (group 0), so rays and box queries still meet it. It goes
    // back into the step when it is woken (by code: see PhysicsSystem), and when something that
    // may move, or a trigger, comes within its bounds: the pair filter asks for it then, and
    // inside a step it is back before the narrow phase of that same step.
    void park(const std::vector<btRigidBody*>& bodies);
    void unpark(btRigidBody& body);
    static bool parked(const btCollisionObject& object) {
        const btBroadphaseProxy* p = object.getBroadphaseHandle();
        return p && p->m_collisionFilterGroup == kParkedGroup;
    }
    // Brings back the bodies the pair filter asked for since the last call.
    void unparkAsked();
    int parkedCount() const { return parked_; }

private:
    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };
    // Bullet damps and predicts the motion of every non-static body each step, asleep or not;
    // a sleeping body has no velocity and stays where it is, so the ones awake are enough.
    class Dynamics : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        BulletWorld* owner = nullptr;
        // Off and back on Bullet's object lists, the proxy kept.
        void takeOut(const std::vector<btRigidBody*>& bodies);
        void putBack(btRigidBody& body);
        void performDiscreteCollisionDetection() override;

    protected:
        void predictUnconstraintMotion(btScalar timeStep) override;
        void integrateTransforms(btScalar timeStep) override;

    private:
        struct Stop {
            btRigidBody* body;
            btTransform from;
            btScalar fraction;
        };
        std::vector<Stop> stops_;  // swept bodies that touch another body within this step
        btScalar firstTouch(btRigidBody& body, btScalar timeStep);
    };
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
        btOverlappingPairCache* cache = nullptr;
        const BulletWorld* owner = nullptr;
        mutable Crowding crowding;
        mutable std::vector<btRigidBody*> unpark;  // parked bodies asked back
    };
    static constexpr int kParkedGroup = 0;  // every live proxy of ours joins with all bits set
    void forgetAsked(btRigidBody& body);

    btDefaultCollisionConfiguration config_;
    Dispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    Dynamics world_;
    Filter filter_;
    void insert(btCollisionObject& object);
    void rebuildTree();

    int parked_ = 0;
    bool crowded_ = false;
    int balancedLeaves_ = 0;  // leaves of the bounds tree when it was last rebuilt
    // Objects waiting to join; each one's user index 3 is its place here (-1 once it is in).
    std::vector<btCollisionObject*> waiting_;
};

}  // namespace pw
