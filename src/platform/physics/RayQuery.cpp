/*
 * Finds the closest hit of one ray or of a fan of rays in two stages: the broadphase fills a
 * per-thread list of candidate objects, then those that pass the filter and a bounds check are
 * tested shape by shape. Filtering is split the same way, first the object as a whole and then,
 * for a body, its separate colliders. Each ray carries its best hit so far, which cuts off farther
 * tests and settles ties by creation order. The stock Bullet path shares the filter and the
 * callback but not the candidate list.
 */
#include "platform/physics/RayQuery.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/GameObject.h"

namespace pw {

// Scratch list, one per thread, so that threads do not mix their candidates and later queries
// reuse its capacity. A query clears it before gathering, and its pointers serve only that query.
thread_local std::vector<const btCollisionObject*> RayQuery::candidates_;

namespace {
// Closer wins; at the same distance the collider made first, whatever order the candidates came in.
bool better(const std::optional<RayResult>& best, btScalar fraction, const ColliderRecord& collider) {
    if (!best) return true;
    // The comparison is exact: 0.25 beats 0.5 whatever the order, while 0.5 against 0.5 falls
    // through to creation order.
    if (fraction != best->fraction) return fraction < best->fraction;
    return creationOrder(*collider.collider) < creationOrder(*best->collider->collider);
}

// Bullet's closest-hit callback with our filter and child colliders resolved; a hit whose normal
// faces along the ray is the far side of a shape the ray started in, and does not count.
struct ClosestCallback : btCollisionWorld::RayResultCallback {
    ClosestCallback(const RayFilter& f, const btVector3& from, const btVector3& to, ColliderRecord* fixed = nullptr)
        : filter(f), from(from), to(to), fixed(fixed) {
        // Bullet's default sub-simplex caster is off by millimetres on boxes; its GJK caster less so.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    const RayFilter& filter;
    btVector3 from, to;
    ColliderRecord* fixed;  // set when testing one known shape
    std::optional<RayResult> best;

    // Judges only the object as a whole. For a body's object, layers and triggers wait for
    // addSingleResult, where the child that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayQuery::acceptsObject(filter, *static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet reports the child's index as the triangle index; -1 means
        // that it gave no shape details.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* collider = fixed ? fixed : colliderOf(r.m_collisionObject, child);
        // Returning the old fraction turns the hit down without shortening the ray, so shapes
        // behind it can still be hit. A fixed collider skips the filter because testCandidates has
        // already applied it.
        if (!collider || (!fixed && !RayQuery::accepts(filter, *collider))) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(to - from) >= 0 || !better(best, r.m_hitFraction, *collider)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = RayResult{collider, r.m_collisionObject, from.lerp(to, r.m_hitFraction), normal.normalized(),
                         r.m_hitFraction};
        return r.m_hitFraction;
    }
};

struct AabbGather : btBroadphaseAabbCallback {
    explicit AabbGather(std::vector<const btCollisionObject*>& out) : out(out) {}
    std::vector<const btCollisionObject*>& out;
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct RayGather : btBroadphaseRayCallback {
    RayGather(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out) : out(out) {
        // The direction is made unit length, so distances along the ray are in world units: for to
        // - from = (0, 3, 4) it is (0, 0.6, 0.8) and m_lambda_max is 5. The two ends must differ,
        // or there is no direction to normalise.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    std::vector<const btCollisionObject*>& out;
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};
}  // namespace

bool RayQuery::accepts(const RayFilter& filter, const ColliderRecord& r) {
    if (!filter.triggers && r.builtTrigger) return false;
    // Without the null test, a record with a null body would match a filter that ignores nothing.
    if (filter.ignore && r.body == filter.ignore) return false;
    const int layer = r.collider->gameObject().layer();
    // The range check comes first because shifting a 32-bit mask by a negative count or by 32 and
    // more is undefined. With mask 5, layer 2 passes (5 >> 2 is 1) and layer 1 does not (5 >> 1 is
    // 2, low bit clear).
    return layer >= 0 && layer < 32 && (filter.mask >> layer) & 1u;
}

bool RayQuery::acceptsObject(const RayFilter& filter, const btCollisionObject& object) {
    const ProxyTag* tag = tagOf(&object);
    if (!tag) return false;
    // An object with a single collider gets its full answer here. A body's object is only checked
    // against the ignored body, so callers must still run accepts on each of its colliders.
    if (tag->single) return accepts(filter, *tag->single);
    return tag->body != filter.ignore;
}

std::optional<RayResult> RayQuery::bullet(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                          const RayFilter& filter) {
    ClosestCallback cb(filter, from, to);
    world.rayTest(from, to, cb);
    return cb.best;
}

std::optional<RayResult> RayQuery::closest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                           const RayFilter& filter) {
    std::optional<RayResult> best;
    // A ray of no length has no direction, which RayGather needs.
    if (from == to) return best;
    candidates_.clear();
    RayGather gather(from, to, candidates_);
    world.getBroadphase()->rayTest(from, to, gather);
    // One ray is tested as a fan of one, so both entry points share the same exact tests.
    testCandidates(from, std::span(&to, 1), filter, std::span(&best, 1));
    return best;
}

void RayQuery::fan(btCollisionWorld& world, const btVector3& from, std::span<const btVector3> to,
                   const RayFilter& filter, std::span<std::optional<RayResult>> out, const NearBox* near) {
    const size_t n = std::min(to.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i].reset();
    if (near) near->bodies->clear();
    // With no rays but a near box the query still runs: lo and hi are then both the start point,
    // and the near box widens the search.
    if (n == 0 && !near) return;
    btVector3 lo = from, hi = from;
    for (size_t i = 0; i < n; ++i) {
        lo.setMin(to[i]);
        hi.setMax(to[i]);
    }
    // One broadphase query covers both boxes. lo and hi stay as the rays' own box, which is needed
    // again below to sort the results.
    btVector3 queryLo = lo, queryHi = hi;
    if (near) {
        queryLo.setMin(near->lo);
        queryHi.setMax(near->hi);
    }
    candidates_.clear();
    AabbGather gather(candidates_);
    world.getBroadphase()->aabbTest(queryLo, queryHi, gather);
    if (near) {
        // The rays test only what meets their own box: the near box's objects beside it (the
        // car's own body, just behind the rays' start) would cost each ray a test that misses.
        size_t kept = 0;
        // Sorts and compacts in one pass. kept never runs ahead of the element being read, so
        // writing into the list while walking it loses nothing; the leftover tail is cut off
        // afterwards.
        for (const btCollisionObject* object : candidates_) {
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, near->lo, near->hi)) {
                const ProxyTag* tag = tagOf(object);
                // A body's own object carries the body's tag and holds its solid colliders; its
                // triggers have objects of their own.
                if (tag && tag->body && tag == &tag->body->tag && !tag->body->solids.empty() &&
                    acceptsObject(filter, *object))
                    near->bodies->push_back(object);
            }
            if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) candidates_[kept++] = object;
        }
        candidates_.resize(kept);
    }
    testCandidates(from, to.first(n), filter, out.first(n));
}

void RayQuery::testCandidates(const btVector3& from, std::span<const btVector3> to, const RayFilter& filter,
                              std::span<std::optional<RayResult>> out) {
    for (const btCollisionObject* object : candidates_) {
        if (!acceptsObject(filter, *object)) continue;
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        const ProxyTag* tag = tagOf(object);
        for (size_t i = 0; i < to.size(); ++i) {
            // The end points of a fan can coincide with its start, and such a ray keeps its empty
            // result.
            if (from == to[i]) continue;
            // Cheap reject on the object's bounds before the exact tests.
            btScalar param = 1;
            btVector3 normal;
            if (!btRayAabb(from, to[i], proxy->m_aabbMin, proxy->m_aabbMax, param, normal)) continue;
            // Strictly greater, so an object whose bounds begin exactly at the best hit is still
            // tested and can win the tie by creation order. A ray that starts within the bounds
            // gets param 0 and goes on to the exact test.
            if (out[i] && param > out[i]->fraction) continue;
            if (tag->single) {
                testShape(*object, *object->getCollisionShape(), object->getWorldTransform(), *tag->single, from, to[i],
                          out[i]);
                continue;
            }
            // A direct body uses its one solid's shape as the object's own shape, with no compound
            // around it, so casting it to a compound below would be wrong.
            if (tag->body->direct) {
                if (!tag->body->solids.empty() && accepts(filter, *tag->body->solids[0]))
                    testShape(*object, *object->getCollisionShape(), object->getWorldTransform(),
                              *tag->body->solids[0], from, to[i], out[i]);
                continue;
            }
            const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            const int children = compound->getNumChildShapes();
            // Child k of the compound belongs to solids[k], so the two must keep the same order.
            // The second limit stops the index from running past the solids.
            for (int k = 0; k < children && static_cast<size_t>(k) < tag->body->solids.size(); ++k) {
                ColliderRecord& child = *tag->body->solids[k];
                if (!accepts(filter, child)) continue;
                testShape(*object, *compound->getChildShape(k),
                          object->getWorldTransform() * compound->getChildTransform(k), child, from, to[i], out[i]);
            }
        }
    }
}

void RayQuery::testShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
                         ColliderRecord& collider, const btVector3& from, const btVector3& to,
                         std::optional<RayResult>& best) {
    if (shape.getShapeType() == STATIC_PLANE_PROXYTYPE) {
        // Hit only from the side the plane faces; a ray starting below it starts inside.
        const auto& plane = static_cast<const btStaticPlaneShape&>(shape);
        const btVector3 n = pose.getBasis() * plane.getPlaneNormal();
        const btVector3 p0 = pose * (plane.getPlaneNormal() * plane.getPlaneConstant());
        // Signed distances along the normal. For the ground y = 0 facing up, a ray from y = 2 to y
        // = -2 has above = 2 and along = -4, so it hits at param 0.5. Rejecting along >= 0 drops
        // rays that run parallel or away and also keeps the division from being by zero.
        const btScalar above = (from - p0).dot(n);
        const btScalar along = (to - from).dot(n);
        if (above <= 0 || along >= 0) return;
        const btScalar param = -above / along;
        // A param above 1 means that the ray ends before it reaches the plane.
        if (param > 1 || !better(best, param, collider)) return;
        if (best && param > best->fraction) return;
        best = RayResult{&collider, &object, from.lerp(to, param), n.normalized(), param};
        return;
    }
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // The ray is moved into the box's own axes, where the box is axis-aligned. A rigid
        // transform keeps fractions along the ray, so param holds in world space too.
        const btTransform inv = pose.inverse();
        // Starting from the best fraction makes btRayAabb turn down boxes that are entered later.
        // With half extent 1, a ray from x = -5 to x = 5 enters at x = -1, so param is 0.4; the
        // inward normal (1, 0, 0) is negated to (-1, 0, 0).
        btScalar param = best ? best->fraction : btScalar(1);
        btVector3 normal(0, 0, 0);
        // A zero normal means the ray starts inside the box; btRayAabb's normal points inward.
        if (!btRayAabb(inv * from, inv * to, -half, half, param, normal) || normal.isZero()) return;
        if (!better(best, param, collider)) return;
        best = RayResult{&collider, &object, from.lerp(to, param), -(pose.getBasis() * normal), param};
        return;
    }
    // The caller has already filtered this collider, so an open filter is enough. It must outlive
    // the callback, which holds it by reference.
    const RayFilter any;
    ClosestCallback cb(any, from, to, &collider);
    // Seeding the callback with the best hit lets Bullet skip farther ones and lets ties be
    // compared. If nothing better turns up, the same hit comes back out.
    if (best) {
        cb.best = best;
        cb.m_closestHitFraction = best->fraction;
    }
    // A ray has only a start and an end, so the rotations of the two transforms are left as
    // identity.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&object), &shape, pose, cb);
    best = cb.best;
}

}  // namespace pw
