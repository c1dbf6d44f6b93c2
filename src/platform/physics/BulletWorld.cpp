#include "platform/physics/BulletWorld.h"

namespace pw {

bool pairWanted(const ProxyTag& a, const ProxyTag& b) {
    if (a.body && a.body == b.body) return false;
    const Motion ma = a.motion(), mb = b.motion();
    if (ma == Motion::Dynamic || mb == Motion::Dynamic) return true;
    if (!a.trigger && !b.trigger) return false;
    return !(ma == Motion::Static && mb == Motion::Static);
}

bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    const ProxyTag* ta = tagOf(a);
    const ProxyTag* tb = tagOf(b);
    if (!ta || !tb || !pairWanted(*ta, *tb)) return false;
    // Bodies hinged together with collision off (a trailer on its truck) pass through each other.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    // Triggers keep reporting a body that has gone to sleep inside them.
    if (ta->trigger || tb->trigger) return true;
    return a->isActive() || b->isActive();
}

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const ProxyTag* ta = tagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ProxyTag* tb = tagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    return ta && tb && pairWanted(*ta, *tb);
}

BulletWorld::BulletWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders only move when we move them, and then we update their bounds ourselves.
    world_.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

// Every object joins with all bits set: the filter callback above decides.
void BulletWorld::add(btRigidBody& body) {
    world_.addRigidBody(&body, -1, -1);
}
void BulletWorld::add(btCollisionObject& object) {
    world_.addCollisionObject(&object, -1, -1);
    // Bullet rebalances its bounds tree a little each step; a scene load adds thousands of
    // statics before the first step, in spatial order, which grows the tree into a list and
    // makes every insert and query walk it (loads went quadratic). Rebuilding the tree each
    // time it doubles keeps it balanced for O(n log n) in all.
    btDbvt& tree = broadphase_.m_sets[0];
    if (tree.m_leaves >= 2 * balancedLeaves_ && tree.m_leaves >= 64) {
        tree.optimizeTopDown(8);
        balancedLeaves_ = tree.m_leaves;
    }
}

void BulletWorld::remove(btCollisionObject& object) {
    if (btRigidBody* rb = btRigidBody::upcast(&object))
        world_.removeRigidBody(rb);
    else
        world_.removeCollisionObject(&object);
}

void BulletWorld::wakeIn(const btVector3& aabbMin, const btVector3& aabbMax) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const ProxyTag* tag = tagOf(object);
            if (tag && tag->motion() == Motion::Dynamic) object->activate(true);
            return true;
        }
    } waker;
    broadphase_.aabbTest(aabbMin, aabbMax, waker);
}

void BulletWorld::wakeAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    wakeIn(lo, hi);
}

}  // namespace pw
