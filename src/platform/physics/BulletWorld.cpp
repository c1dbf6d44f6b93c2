#include "platform/physics/BulletWorld.h"

#include <cmath>

namespace pw {

bool pairWanted(const ProxyTag& a, const ProxyTag& b) {
    if (a.body && a.body == b.body) return false;
    const Motion ma = a.motion(), mb = b.motion();
    if (ma == Motion::Dynamic || mb == Motion::Dynamic) return true;
    if (!a.trigger && !b.trigger) return false;
    return !(ma == Motion::Static && mb == Motion::Static);
}

namespace {
// Asleep, or a static collider (kinematic bodies carry the static flag as well), read from the
// Bullet object alone: it says no more than the tag would, without a visit to our records.
bool cannotMove(const btCollisionObject* o) {
    const int flags = o->getCollisionFlags();
    return !o->isActive() ||
           ((flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_KINEMATIC_OBJECT));
}

constexpr int kStill = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;

// Two solid objects of ours (no trigger on either side: triggers carry no contact response), one
// of them a dynamic body. Such a pair is always wanted: a body's solid colliders share its one
// object, so two solid objects are never parts of the same body. Read from the Bullet objects
// alone, this spares a visit to both records for each of the town's pairs in every step.
bool solidWithDynamic(const btCollisionObject* a, const btCollisionObject* b) {
    const int fa = a->getCollisionFlags(), fb = b->getCollisionFlags();
    return !((fa | fb) & btCollisionObject::CF_NO_CONTACT_RESPONSE) && a->getUserPointer() && b->getUserPointer() &&
           (!(fa & kStill) || !(fb & kStill));
}

bool awakeDynamic(const btCollisionObject* o) {
    return !(o->getCollisionFlags() & kStill) && o->isActive();
}
}  // namespace

bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // The common cases first, read from the Bullet objects alone. A body asleep on the ground: no
    // trigger on either side and neither can move, so the answer below would be no. A body awake
    // on the ground: wanted, and it may move, so the answer is whether the two collide at all.
    if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
        if (cannotMove(a) && cannotMove(b)) return false;
        if (solidWithDynamic(a, b) && (awakeDynamic(a) || awakeDynamic(b)))
            return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
    const ProxyTag* ta = tagOf(a);
    const ProxyTag* tb = tagOf(b);
    if (!ta || !tb || !pairWanted(*ta, *tb)) return false;
    // Bodies hinged together with collision off (a trailer on its truck) pass through each other.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    // Triggers keep reporting a body that has gone to sleep inside them.
    if (ta->trigger || tb->trigger) return true;
    // Moving a static collider by code wakes the bodies around it.
    return mayMove(a, *ta) || mayMove(b, *tb);
}

namespace {
// A body turned away for the cap stops being simulated: moving, it would query the whole pile
// every step (the square of their number again).
void freeze(btCollisionObject& object) {
    if (object.isStaticOrKinematicObject() || object.getActivationState() == DISABLE_SIMULATION) return;
    object.forceActivationState(DISABLE_SIMULATION);
    if (auto* body = btRigidBody::upcast(&object)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
}
}  // namespace

bool BulletWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    // A parked body has no pairs. Something that may move, or a trigger, near it brings it back
    // into the step; the ground it stands on, or another parked body, does not.
    const bool parkedA = a->m_collisionFilterGroup == kParkedGroup, parkedB = b->m_collisionFilterGroup == kParkedGroup;
    if (parkedA || parkedB) {
        if (parkedA != parkedB) {
            btCollisionObject* other = parkedA ? ob : oa;
            btCollisionObject* sleeper = parkedA ? oa : ob;
            if (!cannotMove(other) || (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
                const ProxyTag* tag = tagOf(sleeper);
                if (tag && tag->body && !tag->body->unparkAsked) {
                    tag->body->unparkAsked = true;
                    unpark.push_back(static_cast<btRigidBody*>(sleeper));
                }
            }
        }
        return false;
    }
    // Checked first: in a pile every call lands here, so it must stay cheap.
    if (cache && cache->getNumOverlappingPairs() >= owner->pairLimit()) {
        if (crowding.refused++ == 0) {
            crowding.a = oa;
            crowding.b = ob;
            crowding.limit = owner->pairLimit();
        }
        freeze(*oa);
        freeze(*ob);
        return false;
    }
    if (solidWithDynamic(oa, ob)) return true;
    const ProxyTag* ta = tagOf(oa);
    const ProxyTag* tb = tagOf(ob);
    return ta && tb && pairWanted(*ta, *tb);
}

void BulletWorld::Dynamics::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void BulletWorld::Dynamics::performDiscreteCollisionDetection() {
    // Bullet's own, with the parked bodies the new pairs asked for back before the narrow phase.
    updateAabbs();
    computeOverlappingPairs();
    if (owner) owner->unparkAsked();
    if (btDispatcher* dispatcher = getDispatcher())
        dispatcher->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                              dispatcher);
}

void BulletWorld::Dynamics::takeOut(const std::vector<btRigidBody*>& bodies) {
    // As Bullet removes objects, without giving up their proxies: one pass for the lot, the rest
    // kept in the order they were in (Bullet swaps the last one in, which over time walks the
    // bodies out of the order they lie in memory).
    for (btRigidBody* b : bodies) b->setWorldArrayIndex(-1);
    int kept = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i)
        if (btCollisionObject* o = m_collisionObjects[i]; o->getWorldArrayIndex() >= 0) {
            o->setWorldArrayIndex(kept);
            m_collisionObjects[kept++] = o;
        }
    m_collisionObjects.resize(kept);
    kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (!BulletWorld::parked(*m_nonStaticRigidBodies[i]))
            m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
    m_nonStaticRigidBodies.resize(kept);
}

void BulletWorld::Dynamics::putBack(btRigidBody& body) {
    // As Bullet adds a dynamic body, the proxy it kept reused.
    if (!(body.getFlags() & BT_DISABLE_WORLD_GRAVITY)) body.setGravity(m_gravity);
    m_nonStaticRigidBodies.push_back(&body);
    body.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&body);
}

void BulletWorld::park(const std::vector<btRigidBody*>& bodies) {
    if (bodies.empty()) return;
    settle();
    for (btRigidBody* b : bodies) {
        b->getBroadphaseHandle()->m_collisionFilterGroup = kParkedGroup;
        if (auto* tag = const_cast<ProxyTag*>(tagOf(b)); tag && tag->body) tag->body->parked = true;
    }
    parked_ += static_cast<int>(bodies.size());
    struct Drop : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return pair.m_pProxy0->m_collisionFilterGroup == kParkedGroup ||
                   pair.m_pProxy1->m_collisionFilterGroup == kParkedGroup;
        }
    } drop;
    broadphase_.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &dispatcher_);
    world_.takeOut(bodies);
}

void BulletWorld::unpark(btRigidBody& body) {
    if (!parked(body)) return;
    auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
    proxy->m_collisionFilterGroup = -1;
    --parked_;
    if (auto* tag = const_cast<ProxyTag*>(tagOf(&body)); tag && tag->body) tag->body->parked = false;
    world_.putBack(body);
    body.activate(true);
    // Its pairs again, as Bullet finds them for a new proxy.
    struct Pairer : btDbvt::ICollide {
        btDbvtProxy* self = nullptr;
        btOverlappingPairCache* cache = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other != self) cache->addOverlappingPair(self, other);
        }
    } pairer;
    pairer.self = proxy;
    pairer.cache = broadphase_.getOverlappingPairCache();
    const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    for (btDbvt& set : broadphase_.m_sets) set.collideTV(set.m_root, bounds, pairer);
}

void BulletWorld::unparkAsked() {
    while (!filter_.unpark.empty()) {
        std::vector<btRigidBody*> asked;
        asked.swap(filter_.unpark);
        for (btRigidBody* b : asked) {
            if (auto* tag = const_cast<ProxyTag*>(tagOf(b)); tag && tag->body) tag->body->unparkAsked = false;
            unpark(*b);  // its new pairs may ask for more
        }
    }
}

void BulletWorld::forgetAsked(btRigidBody& body) {
    auto* tag = const_cast<ProxyTag*>(tagOf(&body));
    if (!tag || !tag->body || !tag->body->unparkAsked) return;
    tag->body->unparkAsked = false;
    std::erase(filter_.unpark, &body);
}

std::optional<BulletWorld::Crowding> BulletWorld::takeNewCrowding() {
    const Crowding c = std::exchange(filter_.crowding, Crowding{});
    const bool fresh = c.refused > 0 && !crowded_;
    crowded_ = c.refused > 0;
    return fresh ? std::optional<Crowding>(c) : std::nullopt;
}

BulletWorld::BulletWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    filter_.cache = broadphase_.getOverlappingPairCache();
    filter_.owner = this;
    world_.owner = this;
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
    if (holds(object)) return;
    object.setUserIndex3(static_cast<int>(waiting_.size()));
    waiting_.push_back(&object);
}

void BulletWorld::insert(btCollisionObject& object) {
    world_.addCollisionObject(&object, -1, -1);
    // Bullet rebalances its bounds tree a little each step, and puts a new leaf beside the
    // nearest one: objects added one by one along a line grow the tree into a list, which every
    // insert and query then walks. Rebuilding it each time it doubles keeps that in bounds.
    btDbvt& tree = broadphase_.m_sets[0];
    if (tree.m_leaves >= 2 * balancedLeaves_ && tree.m_leaves >= 64) {
        rebuildTree();
        balancedLeaves_ = tree.m_leaves;
    }
}

// Bullet's rebuild pairs the closest leaves by the volume of their joint bounds: a plane's bounds
// are 1e18 wide, a volume beyond float, so no pair with it is ever "closer" than infinity and
// the rebuild writes before its array (a double free later). Planes sit out the rebuild and go
// back in the ordinary way, at the top of the tree where their bounds put them anyway.
void BulletWorld::rebuildTree() {
    btDbvt& tree = broadphase_.m_sets[0];
    std::vector<btDbvtProxy*> unbounded;
    // The proxies of the moving set (set 0) are on the lists of the stages before the last.
    for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
        for (btDbvtProxy* p = broadphase_.m_stageRoots[stage]; p; p = p->links[1]) {
            const btVector3 e = p->leaf->volume.Lengths();
            if (!std::isfinite(e.x() * e.y() * e.z() + e.x() + e.y() + e.z())) unbounded.push_back(p);
        }
    for (btDbvtProxy* p : unbounded) tree.remove(p->leaf);
    tree.optimizeTopDown(8);
    for (btDbvtProxy* p : unbounded) p->leaf = tree.insert(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax), p);
}

void BulletWorld::settle() {
    if (waiting_.empty()) return;
    std::vector<btCollisionObject*> batch;
    batch.swap(waiting_);
    for (btCollisionObject* o : batch) o->setUserIndex3(-1);
    // A batch comes in file order, which mostly runs along the road. Taken in bit-reversed
    // order, each object lands far from the one before, so the tree grows balanced.
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < batch.size()) ++bits;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        std::size_t j = 0;
        for (unsigned b = 0; b < bits; ++b) j |= ((i >> b) & 1u) << (bits - 1 - b);
        if (j < batch.size()) insert(*batch[j]);
    }
}

bool BulletWorld::holds(const btCollisionObject& object) const {
    return object.getBroadphaseHandle() != nullptr || object.getUserIndex3() >= 0;
}

void BulletWorld::updateAabb(btCollisionObject& object) {
    if (object.getBroadphaseHandle()) world_.updateSingleAabb(&object);
}

void BulletWorld::remove(btCollisionObject& object) {
    if (const int at = object.getUserIndex3(); at >= 0) {
        // Not in the world yet: the last waiting object takes its place.
        btCollisionObject* last = waiting_.back();
        waiting_[static_cast<std::size_t>(at)] = last;
        last->setUserIndex3(at);
        waiting_.pop_back();
        object.setUserIndex3(-1);
        return;
    }
    if (btRigidBody* rb = btRigidBody::upcast(&object)) {
        forgetAsked(*rb);
        unpark(*rb);  // back on the lists Bullet takes it off
        world_.removeRigidBody(rb);
    } else {
        world_.removeCollisionObject(&object);
    }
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
