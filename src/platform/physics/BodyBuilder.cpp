/*
 * Mirrors each Rigidbody and its colliders into Bullet and copies the simulated pose back.
 * rebuild() makes shapes, mass distribution and world membership anew; applyFields() pushes only
 * the fields that differ from the values remembered in the record. checkColliders() and
 * applyFields() merely mark a body dirty, and catchUp() later does the rebuild, or a teleport if
 * just the object moved. Every conversion between object pose and body pose goes through comFrame,
 * and the last pose seen on either side is stored to tell outside moves from simulated ones.
 */
#include "platform/physics/BodyBuilder.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ShapeFactory.h"

namespace pw {
namespace {
constexpr float kMinMass = 1e-4f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would put a slowly rolling car to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Bits 1 to 3 freeze movement along x, y and z, bits 4 to 6 rotation about them. A value of 80 has
// bits 4 and 6 set, so the rotation factors are (0, 1, 0).
btVector3 factors(RigidbodyConstraints c, bool rotation) {
    const int shift = rotation ? 4 : 1;
    const auto bits = static_cast<int32_t>(c);
    return btVector3((bits >> shift) & 1 ? 0 : 1, (bits >> (shift + 1)) & 1 ? 0 : 1, (bits >> (shift + 2)) & 1 ? 0 : 1);
}

}  // namespace

// Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. Drag 1 at a step of 0.02 wants 0.98039 per step,
// which gives d = 1 - 0.98039^50, about 0.63. Zero, negative or NaN input means no damping and a
// factor of 1.
void BodyBuilder::dampingFor(float drag, float dt, float& bulletDamping, float& extraFactor) {
    bulletDamping = 0;
    extraFactor = 1;
    if (!(drag > 0) || !(dt > 0)) return;
    // Per step we want v *= 1 / (1 + drag * dt); Bullet applies v *= (1 - d)^dt.
    const double want = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    const double d = 1.0 - std::pow(want, 1.0 / dt);
    // A strong drag would round to exactly 1 and stop the body dead. Drag 1000 at 0.02 wants
    // 0.0476 per step, but the capped damping only reaches about 0.717, so extraFactor carries the
    // remaining 0.066.
    bulletDamping = std::min(static_cast<float>(d), std::nextafter(1.0f, 0.0f));
    const float got = std::pow(1.0f - bulletDamping, dt);
    const double rest = got > 0 ? want / got : 1.0;
    if (rest < 1.0 - 1e-6) extraFactor = static_cast<float>(rest);
}

bool BodyBuilder::shapeStale(const ColliderRecord& r) {
    return !r.shape || r.collider->shape() != r.builtShape || r.collider->transform().lossyScale() != r.builtScale;
}

bool BodyBuilder::refreshShape(ColliderRecord& r) {
    if (!shapeStale(r)) return false;
    const ColliderShape shape = r.collider->shape();
    const Vec3 scale = r.collider->transform().lossyScale();
    r.shape = ShapeFactory::make(shape, scale);
    r.builtShape = shape;
    r.builtScale = scale;
    r.volume = ShapeFactory::volume(shape, scale);
    // A collider with its own collision object must be pointed at the new shape, as the record no
    // longer keeps the old one.
    if (r.object) r.object->setCollisionShape(r.shape.get());
    return true;
}

// Climbs from the collider's object to the frame, applying each local transform but not the
// frame's own. The frame's scale is applied last, since a Bullet pose holds no scale: a centre at
// (1, 0, 0) on a frame scaled by 2 ends at (2, 0, 0).
void BodyBuilder::poseIn(const Collider& c, const GameObject& frame, Vec3& position, Quat& rotation) {
    Vec3 p = c.center;
    Quat q(1, 0, 0, 0);
    for (const GameObject* o = &c.gameObject(); o && o != &frame; o = o->parent()) {
        const Transform& t = o->transform();
        p = t.localPosition() + t.localRotation() * (t.localScale() * p);
        q = t.localRotation() * q;
    }
    position = frame.transform().lossyScale() * p;
    rotation = q;
}

// Can be called again or on a body that was never added: each removal is guarded by inWorld or
// holds().
void BodyBuilder::leaveWorld(PhysicsScene& s, BodyRecord& r) {
    if (r.inWorld) s.bullet.remove(*r.rb);
    r.inWorld = false;
    for (ColliderRecord* t : r.triggers)
        if (t->object && s.bullet.holds(*t->object)) s.bullet.remove(*t->object);
}

void BodyBuilder::rebuild(PhysicsScene& s, BodyRecord& r) {
    Rigidbody& b = *r.body;
    // Speeds are saved here and put back after applyFields(), so a change of shape does not halt a
    // moving body.
    const btVector3 v = r.rb ? r.rb->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 w = r.rb ? r.rb->getAngularVelocity() : btVector3(0, 0, 0);
    leaveWorld(s, r);

    GameObject& object = b.gameObject();
    for (ColliderRecord* c : r.solids) {
        refreshShape(*c);
        poseIn(*c->collider, object, c->posePosition, c->poseRotation);
    }

    // One solid collider and no centre of mass of the designer's: the collider's own frame is
    // the body frame (a box, sphere or capsule is symmetric about its centre and axes), so Bullet
    // gets the shape itself. A compound of one child costs a second broadphase and narrowphase layer.
    const int n = static_cast<int>(r.solids.size());
    r.comSet = math::isFinite(b.centerOfMassSetting);
    r.comSetting = r.comSet ? b.centerOfMassSetting : Vec3(0);
    const bool direct = n == 1 && !r.comSet;
    btTransform principal = btTransform::getIdentity();
    btVector3 inertiaPerKg(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);  // no colliders: a unit cube
    if (direct) {
        ColliderRecord* c = r.solids[0];
        principal = toBt(c->posePosition, c->poseRotation);
        // Computed for 1 kg, so applyFields() can multiply by the mass and a new mass needs no
        // rebuild.
        c->shape->calculateLocalInertia(1, inertiaPerKg);
        // Bullet takes a zero inertia component as an axis that cannot turn, hence the small
        // floor.
        inertiaPerKg.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    } else if (n > 0) {
        // Mass spread over the solid colliders by volume, as one uniform density.
        btCompoundShape local(false, n);
        std::vector<btScalar> masses;
        float total = 0;
        for (ColliderRecord* c : r.solids) total += c->volume;
        for (ColliderRecord* c : r.solids) {
            local.addChildShape(toBt(c->posePosition, c->poseRotation), c->shape.get());
            // Shares add up to 1, which makes the result inertia per kilogram. Volumes 1 and 3
            // give 0.25 and 0.75; without any volume all count equally.
            masses.push_back(total > 0 ? c->volume / total : 1.0f / n);
        }
        btVector3 inertia;
        local.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        inertiaPerKg = inertia;
        inertiaPerKg.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    }
    r.autoCom = principal.getOrigin();
    r.inertia = inertiaPerKg;
    r.comFrame = principal;
    // Only the origin moves to the designer's centre; the axes and the inertia stay those found
    // from the colliders.
    if (r.comSet) r.comFrame.setOrigin(toBt(r.comSetting));

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = direct ? r.solids[0]->shape.get() : nullptr;
    if (!direct) {
        // Above eight children Bullet's bounding tree is switched on, so queries need not visit
        // each child.
        compound = std::make_unique<btCompoundShape>(n > 8, n);
        const btTransform toBody = r.comFrame.inverse();
        for (int i = 0; i < n; ++i) {
            ColliderRecord* c = r.solids[i];
            // Bullet takes the body's origin as its centre of mass, so children are placed
            // relative to comFrame rather than to the object.
            compound->addChildShape(toBody * toBt(c->posePosition, c->poseRotation), c->shape.get());
            c->child = i;
        }
        shape = compound.get();
    } else {
        r.solids[0]->child = 0;
    }
    r.direct = direct;
    if (!r.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, btVector3(1, 1, 1));
        info.m_friction = kFriction;
        r.rb = s.bodyPool.make(info);
        r.rb->setUserPointer(&r.tag);
        r.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    } else {
        r.rb->setCollisionShape(shape);
    }
    r.compound = std::move(compound);  // the old one goes: nothing in the world refers to it now
    ContactTracker::forgetQuiet(*r.rb);  // it may stand for other colliders now

    const Transform& t = object.transform();
    r.lastPosition = t.position();
    r.lastRotation = t.rotation();
    const btTransform pose = toBt(r.lastPosition, r.lastRotation) * r.comFrame;
    r.rb->setWorldTransform(pose);
    r.rb->setInterpolationWorldTransform(pose);
    r.lastPose = pose;
    r.mass = -1;  // re-apply every field against the new inertia
    r.drag = r.angularDrag = -1;
    // The opposite of the field, so that applyFields() is sure to run its gravity branch.
    r.useGravity = !b.useGravity;
    r.constraints = static_cast<RigidbodyConstraints>(-1);
    // inWorld is still false here, so a kinematic change does not add the body early; it enters
    // once, below, with its fields set.
    applyFields(s, r);
    r.rb->setLinearVelocity(v * r.rb->getLinearFactor());
    r.rb->setAngularVelocity(w * r.rb->getAngularFactor());
    s.bullet.add(*r.rb);
    r.inWorld = true;
    r.rb->activate(true);

    for (ColliderRecord* c : r.triggers) {
        refreshShape(*c);
        poseIn(*c->collider, object, c->posePosition, c->poseRotation);
        if (!c->object) {
            c->object = std::make_unique<btCollisionObject>();
            c->object->setUserPointer(&c->tag);
        }
        c->object->setCollisionShape(c->shape.get());
        c->object->setCollisionFlags(c->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when neither side is active, so a trigger that slept would miss a
        // sleeping body inside it.
        c->object->forceActivationState(DISABLE_DEACTIVATION);
    }
    // Placed before being added, so triggers enter the world at their proper pose.
    placeTriggers(s, r);
    for (ColliderRecord* c : r.triggers) s.bullet.add(*c->object);
    r.shapeDirty = false;
}

// Each group of fields is compared with the value last applied, so an unchanged body is neither
// touched nor woken. Mass comes before gravity because Bullet turns gravity into a force using the
// current mass.
void BodyBuilder::applyFields(PhysicsScene& s, BodyRecord& r) {
    Rigidbody& b = *r.body;
    btRigidBody& rb = *r.rb;
    const bool comSet = math::isFinite(b.centerOfMassSetting);
    // Child poses depend on the centre of mass, so a new one cannot be applied in place and waits
    // for rebuild().
    if (comSet != r.comSet || (comSet && b.centerOfMassSetting != r.comSetting)) {
        r.shapeDirty = true;
        s.dirty = true;
    }

    // Zero, negative and NaN masses become 0.0001 and an infinite one 1e9, because Bullet reads
    // mass 0 as a static body.
    const float mass = std::isfinite(b.mass) && b.mass >= kMinMass ? b.mass : (std::isinf(b.mass) ? 1e9f : kMinMass);
    if (mass != r.mass || b.isKinematic != r.kinematic) {
        // Bullet sorts bodies into moving and static when they are added, so a kinematic switch
        // takes the body out and puts it back.
        const bool readd = r.inWorld && b.isKinematic != r.kinematic;
        if (readd) s.bullet.remove(rb);
        r.mass = mass;
        r.kinematic = b.isKinematic;
        r.motion = r.kinematic ? Motion::Kinematic : Motion::Dynamic;
        int flags = rb.getCollisionFlags();
        if (r.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            // The flags are read again because setMassProps(0) has just set the static flag, which
            // the earlier copy lacks.
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(mass, r.inertia * mass);
            rb.forceActivationState(ACTIVE_TAG);
        }
        rb.updateInertiaTensor();
        rb.setGravity(rb.getGravity());  // Bullet keeps gravity as a force: refresh it for the new mass
        if (readd) s.bullet.add(rb);
        rb.activate(true);
    }
    // The damping depends on the step length as well, so a new fixedDt recomputes it even when
    // both drags are unchanged.
    if (b.drag != r.drag || b.angularDrag != r.angularDrag || s.fixedDt != r.dt) {
        r.drag = b.drag;
        r.angularDrag = b.angularDrag;
        r.dt = s.fixedDt;
        float linear, angular;
        dampingFor(r.drag, r.dt, linear, r.extraLinearFactor);
        dampingFor(r.angularDrag, r.dt, angular, r.extraAngularFactor);
        rb.setDamping(linear, angular);
    }
    if (b.useGravity != r.useGravity) {
        r.useGravity = b.useGravity;
        if (r.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(s.bullet.gravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        rb.activate(true);
    }
    if (b.continuousCollision != r.continuous) {
        r.continuous = b.continuousCollision;
        BulletWorld::setSwept(rb, r.continuous);
    }
    if (b.constraints != r.constraints) {
        r.constraints = b.constraints;
        const btVector3 lin = factors(r.constraints, false), ang = factors(r.constraints, true);
        rb.setLinearFactor(lin);
        rb.setAngularFactor(ang);
        // A frozen axis keeps no speed of its own.
        rb.setLinearVelocity(rb.getLinearVelocity() * lin);
        rb.setAngularVelocity(rb.getAngularVelocity() * ang);
        rb.activate(true);
    }
}

void BodyBuilder::checkColliders(PhysicsScene& s, BodyRecord& r, std::vector<ColliderRecord*>& rebind) {
    const GameObject& object = r.body->gameObject();
    for (auto* list : {&r.solids, &r.triggers}) {
        for (ColliderRecord* c : *list) {
            const GameObject& o = c->collider->gameObject();
            if ((&o != &object && !o.isDescendantOf(object)) || c->collider->isTrigger != c->builtTrigger) {
                // Only collected here, so the lists being walked do not change underfoot.
                rebind.push_back(c);
                continue;
            }
            // One difference is enough for a rebuild, but the test above must still run for the
            // remaining colliders.
            if (r.shapeDirty) continue;
            Vec3 p;
            Quat q;
            poseIn(*c->collider, object, p, q);
            if (p != c->posePosition || q != c->poseRotation || shapeStale(*c)) {
                r.shapeDirty = true;
                s.dirty = true;
            }
        }
    }
}

void BodyBuilder::catchUp(PhysicsScene& s, BodyRecord& r) {
    if (r.shapeDirty) {
        // rebuild() also puts the body at its object's current pose, so no teleport is needed
        // afterwards.
        rebuild(s, r);
        return;
    }
    const Transform& t = r.body->transform();
    if (t.position() != r.lastPosition || t.rotation() != r.lastRotation) teleport(s, r, false);
}

void BodyBuilder::teleport(PhysicsScene& s, BodyRecord& r, bool clearVelocity) {
    const Transform& t = r.body->transform();
    r.lastPosition = t.position();
    r.lastRotation = t.rotation();
    const btTransform pose = toBt(r.lastPosition, r.lastRotation) * r.comFrame;
    r.rb->setWorldTransform(pose);
    // With both transforms equal, Bullet sees no travel and derives no speed for a kinematic body
    // from the jump.
    r.rb->setInterpolationWorldTransform(pose);
    r.lastPose = pose;
    if (clearVelocity) {
        r.rb->setLinearVelocity(btVector3(0, 0, 0));
        r.rb->setAngularVelocity(btVector3(0, 0, 0));
        r.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        r.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    if (r.inWorld) s.bullet.updateAabb(*r.rb);
    r.rb->activate(true);
    placeTriggers(s, r);
}

void BodyBuilder::writeBack(PhysicsScene& s, BodyRecord& r) {
    // Sleeping and unmoved bodies leave their objects alone.
    if (!r.inWorld || r.parked || r.rb->getWorldTransform() == r.lastPose) return;
    r.lastPose = r.rb->getWorldTransform();
    // Undoes the offset added in teleport(): with an unrotated centre at (0, 1, 0), a body at
    // height 3 puts its object at height 2.
    const btTransform pose = r.lastPose * r.comFrame.inverse();
    Transform& t = r.body->transform();
    t.setPositionAndRotation(toGlm(pose.getOrigin()), toGlm(pose.getRotation()));
    // Read back from the transform, as rounding on the way could otherwise look like an outside
    // move to catchUp() and cause a teleport.
    r.lastPosition = t.position();
    r.lastRotation = t.rotation();
    s.bullet.updateAabb(*r.rb);
    placeTriggers(s, r);
}

// Triggers are separate collision objects, not children of the body's shape, so they must be
// carried along after each change of its pose.
void BodyBuilder::placeTriggers(PhysicsScene& s, BodyRecord& r) {
    if (r.triggers.empty()) return;
    const btTransform object = r.rb->getWorldTransform() * r.comFrame.inverse();
    for (ColliderRecord* c : r.triggers) {
        if (!c->object) continue;
        c->object->setWorldTransform(object * toBt(c->posePosition, c->poseRotation));
        s.bullet.updateAabb(*c->object);
    }
}

}  // namespace pw
