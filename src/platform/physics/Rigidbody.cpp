/*
 * Connects the component to its Bullet body through record_: enabling adds the body to the physics
 * system, and disabling or destroying removes it. Most calls go through ready(), which brings the
 * record up to date first and gives nullptr when there is no body, so that getters fall back and
 * forces do nothing. Forces and velocities act on dynamic bodies only. Moves set just the body's
 * target when it is kinematic, and otherwise place the object and then the body.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/reflect/Registry.h"

namespace pw {
namespace {

// The body's inertia tensor in world axes, for torques given as angular accelerations.
btVector3 inertiaTimes(const BodyRecord& r, const btVector3& angular) {
    // The stored inertia is a diagonal per unit of mass in the body's axes, so the vector is
    // turned into those axes, scaled by component and turned back. With no rotation, inertia (1,
    // 2, 3), mass 2 and angular (0, 1, 0), the result is (0, 4, 0).
    const btMatrix3x3& basis = r.rb->getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * angular;
    return basis * (local * r.inertia * r.mass);
}

// The object's pose from the body's.
Vec3 bodyPosition(const BodyRecord& r) {
    // Bullet's body frame sits at the centre of mass, and comFrame is that frame within the
    // object. body = object * comFrame, so the inverse gives the object back: a body at y = 5 with
    // its centre 1 above the origin means an object at y = 4.
    return toGlm((r.rb->getWorldTransform() * r.comFrame.inverse()).getOrigin());
}
Quat bodyRotation(const BodyRecord& r) {
    return toGlm((r.rb->getWorldTransform() * r.comFrame.inverse()).getRotation());
}

// Only the target moves: Bullet derives a kinematic body's velocity from the step's displacement.
void setKinematicTarget(BodyRecord& r, const Vec3& position, const Quat& rotation) {
    r.rb->setWorldTransform(toBt(position, rotation) * r.comFrame);
    // Refreshes the bounds at once, so that the broadphase does not keep finding the body at its
    // old place.
    if (r.inWorld) r.system->scene().bullet.updateAabb(*r.rb);
}
}  // namespace

// Copies the settings but not record_, which belongs to the source's body. The copy gets its own
// body through OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      continuousCollision(o.continuousCollision),
      constraints(o.constraints),
      centerOfMassSetting(o.centerOfMassSetting) {}

Rigidbody::~Rigidbody() {
    // Covers a component destroyed with its body still recorded. Passing false keeps exit messages
    // from being sent about an object that is already being torn down.
    if (record_ && world())
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeBody(*this, false);
}

void Rigidbody::OnEnable() {
    world()->system<PhysicsSystem>().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (record_)
        if (auto* s = world()->findSystem<PhysicsSystem>()) s->removeBody(*this);
}

// Applies pending changes before the body is used. The const_cast lets const getters do this too,
// so reading a position may update the record.
BodyRecord* Rigidbody::ready() const {
    return record_ ? record_->system->prepare(const_cast<Rigidbody&>(*this)) : nullptr;
}

// ---------------------------------------------------------------- state

Vec3 Rigidbody::velocity() const {
    return record_ ? toGlm(record_->rb->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::setVelocity(const Vec3& v) {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    // The linear factor scales each axis, so a factor of 0 holds that axis still: with (1, 0, 1),
    // a request for (3, 5, 0) becomes (3, 0, 0).
    r->rb->setLinearVelocity(toBt(v) * r->rb->getLinearFactor());
    r->rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return record_ ? toGlm(record_->rb->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    r->rb->setAngularVelocity(toBt(w) * r->rb->getAngularFactor());
    r->rb->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& p) const {
    if (!record_) return Vec3(0);
    const btRigidBody& rb = *record_->rb;
    // Adds the turning part, angular velocity cross arm, to the linear velocity. With velocity (1,
    // 0, 0), angular velocity (0, 0, 2) and a point 1 above the centre of mass, the result is (-1,
    // 0, 0).
    return toGlm(rb.getVelocityInLocalPoint(toBt(p) - rb.getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const {
    const BodyRecord* r = ready();
    return r ? bodyPosition(*r) : transform().position();
}

Quat Rigidbody::rotation() const {
    const BodyRecord* r = ready();
    return r ? bodyRotation(*r) : transform().rotation();
}

Vec3 Rigidbody::centerOfMass() const {
    BodyRecord* r = ready();
    // Without a body no centre has been worked out, so an unset (not finite) setting reads as the
    // object's origin.
    if (!r) return math::isFinite(centerOfMassSetting) ? centerOfMassSetting : Vec3(0);
    return toGlm(r->comFrame.getOrigin());
}

void Rigidbody::resetCenterOfMass() {
    // NaN marks the centre as not set by hand; zero could not, since it is a valid centre.
    centerOfMassSetting = Vec3(std::numeric_limits<float>::quiet_NaN());
}

Vec3 Rigidbody::worldCenterOfMass() const {
    BodyRecord* r = ready();
    return r ? toGlm(r->rb->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass());
}

Vec3 Rigidbody::inertiaTensor() const {
    BodyRecord* r = ready();
    return r ? toGlm(r->inertia * r->mass) : Vec3(0);
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    btRigidBody& rb = *r->rb;
    const btVector3 f = toBt(force);
    // Force and Acceleration build up until the step integrates them, while the impulse modes
    // change velocity at once. Multiplying by mass cancels Bullet's division by it: at mass 2, a
    // VelocityChange of 10 is an impulse of 20 and adds 10 to the velocity.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * r->mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * r->mass);
            break;
    }
    // A sleeping body is not integrated, so it has to be woken for the push to show.
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    btRigidBody& rb = *r->rb;
    const btVector3 f = toBt(force);
    // Bullet wants the arm from the centre of mass in world axes, not the point itself. An arm of
    // (1, 0, 0) with force (0, 4, 0) adds a torque of (0, 0, 4).
    const btVector3 arm = toBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * r->mass, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * r->mass, arm);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    btRigidBody& rb = *r->rb;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Angular acceleration needs the inertia tensor where linear acceleration needs only
            // the mass, since resistance to turning differs by axis.
            rb.applyTorque(inertiaTimes(*r, t));
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.applyTorqueImpulse(inertiaTimes(*r, t));
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

// ---------------------------------------------------------------- moving

// A rig moves or turns its car this way every step: the record is made ready once, and what it
// is then asked for comes straight from it.
void Rigidbody::MovePosition(const Vec3& p) {
    BodyRecord* r = ready();
    if (r && r->motion == Motion::Kinematic) {
        setKinematicTarget(*r, p, bodyRotation(*r));
        return;
    }
    // For a dynamic body this is a jump that keeps its velocity. With no body, only the object
    // moves.
    place(r, p, r ? bodyRotation(*r) : transform().rotation());
}

void Rigidbody::MoveRotation(const Quat& q) {
    BodyRecord* r = ready();
    if (r && r->motion == Motion::Kinematic) {
        setKinematicTarget(*r, bodyPosition(*r), glm::normalize(q));
        return;
    }
    place(r, r ? bodyPosition(*r) : transform().position(), q);
}

void Rigidbody::MovePositionAndRotation(const Vec3& p, const Quat& q) {
    BodyRecord* r = ready();
    if (r && r->motion == Motion::Kinematic) {
        setKinematicTarget(*r, p, glm::normalize(q));
        return;
    }
    place(r, p, q);
}

void Rigidbody::steerRotation(const Quat& q) {
    BodyRecord* r = ready();
    // Other bodies, or none in the world, take the ordinary path, which may move the object as
    // well.
    if (!r || r->motion != Motion::Dynamic || !r->inWorld) {
        MoveRotation(q);
        return;
    }
    // The object stays where it is: only the body turns about the object's origin. Bullet's step
    // brings the bounds of the awake body up to date; a query before it refreshes them first.
    const btTransform pose = toBt(bodyPosition(*r), glm::normalize(q)) * r->comFrame;
    r->rb->setWorldTransform(pose);
    // Bullet keeps a second pose for interpolation; left alone, it would still hold the old
    // heading.
    r->rb->setInterpolationWorldTransform(pose);
    r->rb->activate(true);
    PhysicsScene& s = r->system->scene();
    s.aabbsStale = true;
    // Triggers have collision objects of their own, which do not turn with the body's object.
    BodyBuilder::placeTriggers(s, *r);
}

void Rigidbody::teleport(const Vec3& p, const Quat& q, bool clearVelocity) {
    // The object must move first: BodyBuilder::teleport is handed no pose, only the record.
    transform().setPositionAndRotation(p, q);
    // The body is placed here, once: the usual catch-up before a use would only place it twice.
    if (BodyRecord* r = record_ ? record_->system->prepare(*this, false) : nullptr)
        BodyBuilder::teleport(r->system->scene(), *r, clearVelocity);
}

void Rigidbody::place(BodyRecord* r, const Vec3& p, const Quat& q) {
    transform().setPositionAndRotation(p, q);
    if (r) BodyBuilder::teleport(r->system->scene(), *r, false);
}

void Rigidbody::WakeUp() {
    if (BodyRecord* r = ready()) r->rb->activate(true);
}

void Rigidbody::Sleep() {
    BodyRecord* r = ready();
    if (!r || r->motion != Motion::Dynamic) return;
    // Velocities are cleared so that the body does not carry on with its old motion when it wakes.
    r->rb->setLinearVelocity(btVector3(0, 0, 0));
    r->rb->setAngularVelocity(btVector3(0, 0, 0));
    r->rb->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::isSleeping() const {
    // Reads the state without ready(), so asking applies no pending changes. Kinematic bodies and
    // missing ones report false.
    return record_ && record_->motion == Motion::Dynamic && record_->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace pw

using pw::ForceMode;
using pw::Rigidbody;
using pw::RigidbodyConstraints;

// Each axis has its own bit, and the combined names are sums: 2 + 4 + 8 = 14, 16 + 32 + 64 = 112,
// and 14 + 112 = 126.
PW_REGISTER_ENUM(RigidbodyConstraints, {{"None", 0},
                                        {"FreezePositionX", 2},
                                        {"FreezePositionY", 4},
                                        {"FreezePositionZ", 8},
                                        {"FreezeRotationX", 16},
                                        {"FreezeRotationY", 32},
                                        {"FreezeRotationZ", 64},
                                        {"FreezePosition", 14},
                                        {"FreezeRotation", 112},
                                        {"FreezeAll", 126}});
// The numbers are given explicitly and do not follow the order of the list, so a mode cannot be
// taken from its position.
PW_REGISTER_ENUM(ForceMode, {{"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2}});

PW_REGISTER(Rigidbody) {
    // The name centerOfMass is bound to the raw setting, which may be NaN, not to the centre that
    // centerOfMass() returns.
    t.field("mass", &Rigidbody::mass)
        .atLeast(0)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("constraints", &Rigidbody::constraints)
        .field("centerOfMass", &Rigidbody::centerOfMassSetting)
        .op("WakeUp", &Rigidbody::WakeUp)
        .op("Sleep", &Rigidbody::Sleep);
}
