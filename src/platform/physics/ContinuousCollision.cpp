// Continuous collision for the bodies that ask for it (Rigidbody::continuousCollision).
//
// A fixed step moves a body by its velocity times the step at once, and Bullet finds contacts at
// the start of the next step: a bike at 20 m/s covers 0.4 m in a 0.02 s step, so a step begun
// 0.1 m short of a car's flank ends 0.3 m inside it. A swept body is cast through its step
// against the other bodies (dynamic ones along their own step, kinematic ones where they stand)
// and stops where it first touches one, within Bullet's allowed contact penetration. It keeps
// its velocity: the next step finds the contact and resolves it as any collision.
//
// Bullet's own continuous collision casts a sphere from the centre of mass, which for a bike
// (1.8 m long, 0.5 m wide) meets a car when its nose is already 0.65 m inside; this casts the
// body's own shapes. Static colliders are left out: the ground, kerbs and ramps are met by the
// wheels and slower contacts, and a clamp there would change how a vehicle rides.
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <vector>

#include "platform/physics/BulletWorld.h"

namespace pw {
namespace {

struct Part {
    const btConvexShape* shape;
    btTransform local;  // in the body frame
};

void partsOf(const btCollisionShape* shape, std::vector<Part>& out) {
    out.clear();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (const btCollisionShape* child = compound->getChildShape(i); child->isConvex())
                out.push_back({static_cast<const btConvexShape*>(child), compound->getChildTransform(i)});
    } else if (shape->isConvex()) {
        out.push_back({static_cast<const btConvexShape*>(shape), btTransform::getIdentity()});
    }
}

// The bodies whose bounds (their own step included) meet the swept body's path.
struct Nearby : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ProxyTag* tag = tagOf(o);
        if (o != self && tag && !tag->trigger && tag->motion() != Motion::Static && o->hasContactResponse())
            found.push_back(o);
        return true;
    }
};

}  // namespace

btScalar BulletWorld::Dynamics::firstTouch(btRigidBody& body, btScalar timeStep) {
    const btScalar allowed = getDispatchInfo().m_allowedCcdPenetration;
    const btTransform& fromA = body.getWorldTransform();
    btTransform toA;
    body.predictIntegratedTransform(timeStep, toA);
    const btVector3 moveA = toA.getOrigin() - fromA.getOrigin();
    // A step shorter than the penetration a contact allows cannot sink any deeper.
    if (moveA.length2() <= allowed * allowed) return 1;

    btVector3 lo, hi, lo2, hi2;
    body.getCollisionShape()->getAabb(fromA, lo, hi);
    body.getCollisionShape()->getAabb(toA, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    Nearby nearby;
    nearby.self = &body;
    getBroadphase()->aabbTest(lo, hi, nearby);
    if (nearby.found.empty()) return 1;

    std::vector<Part> partsA, partsB;
    partsOf(body.getCollisionShape(), partsA);
    btScalar first = 1;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    for (btCollisionObject* other : nearby.found) {
        if (!getDispatcher()->needsCollision(&body, other) || !getDispatcher()->needsResponse(&body, other)) continue;
        const btTransform& fromB = other->getWorldTransform();
        btTransform toB = fromB;
        const btRigidBody* rb = btRigidBody::upcast(other);
        // A kinematic body already stands where this step takes it.
        if (rb && rb->isActive() && !rb->isStaticOrKinematicObject())
            btTransformUtil::integrateTransform(fromB, rb->getLinearVelocity(), rb->getAngularVelocity(), timeStep, toB);
        const btVector3 moveB = toB.getOrigin() - fromB.getOrigin();
        partsOf(other->getCollisionShape(), partsB);
        for (const Part& a : partsA)
            for (const Part& b : partsB) {
                btContinuousConvexCollision cast(a.shape, b.shape, &simplex, &epa);
                btConvexCast::CastResult hit;
                hit.m_allowedPenetration = allowed;
                hit.m_fraction = 1;
                if (!cast.calcTimeOfImpact(fromA * a.local, toA * a.local, fromB * b.local, toB * b.local, hit) ||
                    hit.m_fraction >= first)
                    continue;
                // The normal points from the other body to this one. Only a body that drives
                // into the other, itself and faster than it gives way, is stopped: one grazing
                // along a flank or hit by a faster car moves on as before.
                const btVector3& n = hit.m_normal;
                if (n.dot(moveA) < -allowed && n.dot(moveA - moveB) < -allowed) first = hit.m_fraction;
            }
    }
    return std::max<btScalar>(first, 0);
}

void BulletWorld::Dynamics::integrateTransforms(btScalar timeStep) {
    stops_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive() || !swept(*body) || body->isStaticOrKinematicObject()) continue;
        const btScalar fraction = firstTouch(*body, timeStep);
        if (fraction < 1) stops_.push_back({body, body->getWorldTransform(), fraction});
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    for (const Stop& s : stops_) {
        btTransform at;
        btTransformUtil::integrateTransform(s.from, s.body->getLinearVelocity(), s.body->getAngularVelocity(),
                                            timeStep * s.fraction, at);
        s.body->proceedToTransform(at);
    }
}

}  // namespace pw
