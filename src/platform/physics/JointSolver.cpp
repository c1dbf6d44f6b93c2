/*
 * Keeps one Bullet constraint per usable hinge. Each pass finds the hinge's bodies, measures its
 * frames when they are new or outdated, and rebuilds the constraint only if something it was built
 * from has changed. The frames are held relative to the objects and outlive the constraint, which
 * is dropped while a needed body is out of the world.
 */
#include "platform/physics/JointSolver.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/HingeJoint.h"

namespace pw {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Taken from the object's transform, not from Bullet's centre-of-mass pose, so frames measured
// against it still hold after the centre of mass moves.
btTransform objectPose(const BodyRecord& body) {
    const Transform& t = body.body->transform();
    return toBt(t.position(), t.rotation());
}

// The hinge frame in the world: origin at the anchor, Bullet's hinge axis (z) along `axis`.
btTransform hingeInWorld(const HingeJoint& joint) {
    const Transform& t = joint.transform();
    // An axis of almost no length cannot be normalized; up stands in for it.
    Vec3 axis = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : math::kUp;
    axis = t.rotation() * axis;
    // The arc needs unit vectors, which a rotated unit axis still is. The spin it leaves about the
    // axis is arbitrary but harmless, as both sides are measured from this one frame.
    const btQuaternion turn = shortestArcQuat(btVector3(0, 0, 1), toBt(axis));
    return btTransform(turn, toBt(t.transformPoint(joint.anchor)));
}
}  // namespace

// The nearest body in the world on the object or above it.
BodyRecord* JointSolver::bodyOf(const GameObject& object) {
    // A Rigidbody without a record, or about to be removed, does not end the search: the parents
    // are tried next.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->record_ && !rb->removalPending()) return rb->record_;
    return nullptr;
}

void JointSolver::release(PhysicsScene& s, JointRecord& j) {
    // Bullet's world keeps a plain pointer, so the constraint must leave it before being
    // destroyed. Calling this again on a released joint changes nothing.
    if (j.constraint && j.inWorld) s.bullet.dynamics().removeConstraint(j.constraint.get());
    j.inWorld = false;
    j.constraint.reset();
    j.builtA = j.builtB = nullptr;
    j.builtRbA = j.builtRbB = nullptr;
}

void JointSolver::releaseBody(PhysicsScene& s, const BodyRecord& body) {
    for (auto& j : s.joints)
        if (j->builtA == &body || j->builtB == &body) release(s, *j);
}

void JointSolver::beforeStep(PhysicsScene& s) {
    for (auto& owned : s.joints) {
        JointRecord& j = *owned;
        HingeJoint& h = *j.joint;
        BodyRecord* a = bodyOf(h.gameObject());
        Rigidbody* other = h.connectedBody.get();
        BodyRecord* b = other ? other->record_ : nullptr;
        // A hinge whose other body went away is broken, not hinged to the world, until it is given one.
        const bool lost = !other && j.framesKnown && j.framedB;
        // The last test rejects a hinge whose connected body is the very one it belongs to.
        const bool usable = !lost && a && a->inWorld && (!other || (b && b->inWorld)) && a != b;
        if (!usable) {
            // Only the constraint goes. The measured frames stay, so a hinge between two bodies
            // can return on the same anchors.
            release(s, j);
            continue;
        }
        // Moving the anchor, turning the axis or changing the connected body measures the hinge
        // afresh from where the objects stand now.
        if (!j.framesKnown || j.framedB != other || j.framedAnchor != h.anchor || j.framedAxis != h.axis) {
            const btTransform hinge = hingeInWorld(h);
            j.frameInA = objectPose(*a).inverse() * hinge;
            j.frameInB = b ? objectPose(*b).inverse() * hinge : hinge;
            j.framesKnown = true;
            j.framedB = other;
            j.framedAnchor = h.anchor;
            j.framedAxis = h.axis;
            // Without a constraint the comparison below fails, which forces a rebuild with the new
            // frames.
            release(s, j);
        }
        // The Bullet bodies are compared as well as the records, since a record can be given a new
        // one.
        const bool same = j.constraint && j.builtA == a && j.builtB == b && j.builtRbA == a->rb.get() &&
                          j.builtRbB == (b ? b->rb.get() : nullptr) && j.builtComA == a->comFrame &&
                          (!b || j.builtComB == b->comFrame) && j.builtLimits == h.useLimits &&
                          j.builtMin == h.minAngle && j.builtMax == h.maxAngle && j.builtCollision == h.enableCollision;
        if (same) continue;
        release(s, j);
        // Bullet keeps the frames in each body's centre-of-mass frame.
        const btTransform inA = a->comFrame.inverse() * j.frameInA;
        if (b)
            j.constraint = std::make_unique<btHingeConstraint>(*a->rb, *b->rb, inA, b->comFrame.inverse() * j.frameInB);
        else
            j.constraint = std::make_unique<btHingeConstraint>(*a->rb, inA);
        // Bullet takes radians: limits of -90 and 90 degrees become about -1.57 and 1.57.
        if (h.useLimits)
            j.constraint->setLimit(h.minAngle * kDegToRad, h.maxAngle * kDegToRad);
        else
            j.constraint->setLimit(1, -1);  // low above high: free
        // Both sides in the step that solves it: a parked body is not on Bullet's lists.
        s.bullet.unpark(*a->rb);
        if (b) s.bullet.unpark(*b->rb);
        // The second argument turns collisions between the linked bodies off, hence the negation.
        s.bullet.dynamics().addConstraint(j.constraint.get(), !h.enableCollision);
        j.inWorld = true;
        j.builtA = a;
        j.builtB = b;
        j.builtRbA = a->rb.get();
        j.builtRbB = b ? b->rb.get() : nullptr;
        j.builtComA = a->comFrame;
        j.builtComB = b ? b->comFrame : btTransform::getIdentity();
        j.builtLimits = h.useLimits;
        j.builtMin = h.minAngle;
        j.builtMax = h.maxAngle;
        j.builtCollision = h.enableCollision;
        // Sleeping bodies would not respond to the new constraint, so both are woken.
        a->rb->activate(true);
        if (b) b->rb->activate(true);
    }
}

}  // namespace pw
