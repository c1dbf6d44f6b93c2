/*
 * Simulates the ray-cast wheels of one body around a physics step. beforeStep() casts all the rays
 * first, then turns each hit into suspension, drive, brake and grip forces, because the tyre
 * forces are shared out by the number of grounded wheels. afterStep() reads the velocities the
 * step produced and updates wheel rotation. The wheel records carry the contact between the two
 * calls, so they must run in that order with the same dt, which must be above zero.
 */
#include "platform/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/WheelCollider.h"

namespace pw {
namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);
constexpr float kAirDamping = 0.25f;  // 1/s: a wheel in the air slowly stops spinning

// Velocity of the ground at a world point, zero for objects that are not rigid bodies. Bullet
// wants the point as an offset from the centre of mass.
btVector3 groundVelocity(const btCollisionObject* ground, const btVector3& point) {
    const btRigidBody* g = btRigidBody::upcast(ground);
    return g ? g->getVelocityInLocalPoint(point - g->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// One wheel's ray result, kept from the ray pass for the force pass. contact is set only when hit
// has a value.
struct Cast {
    std::optional<RayResult> hit;
    btVector3 top, up, contact;
    Vec3 forward{0, 0, 1};  // the wheel object's, before steering
    float length = 0;       // suspension length
};

// A wheel off the ground spins up under its motor and down under its brake.
void spinInAir(WheelCollider& w, float& omega, float dt) {
    const float r = std::max(w.radius, 0.01f);
    // Inertia of a solid disc: 20 kg at radius 0.5 gives 2.5 kg m^2. The floors keep the divisions
    // below finite for zero mass or radius.
    const float inertia = std::max(0.5f * std::max(w.mass, 0.1f) * r * r, 1e-3f);
    omega += w.motorTorque / inertia * dt;
    const float brake = std::max(w.brakeTorque, 0.0f) / inertia * dt;
    // A brake stronger than the remaining spin stops the wheel instead of reversing it. At 100
    // N*m, 2.5 kg m^2 and 0.02 s it takes off 0.8 rad/s: 3 becomes 2.2, and 0.5 becomes 0.
    omega = std::abs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
    omega /= 1.0f + kAirDamping * dt;
}
}  // namespace

void WheelSolver::beforeStep(PhysicsScene& s, BodyRecord& b, float dt) {
    if (b.wheels.empty() || !b.inWorld) return;
    btRigidBody& rb = *b.rb;
    bool input = false;
    for (WheelRecord* w : b.wheels) {
        const WheelCollider& wc = *w->wheel;
        // Motor torque counts as input as long as it is applied, brake and steering only when they
        // change, so a car parked with its brake held can fall asleep.
        input = input || wc.motorTorque != 0 || wc.brakeTorque != w->previousBrake || wc.steerAngle != w->previousSteer;
        w->previousBrake = wc.brakeTorque;
        w->previousSteer = wc.steerAngle;
        // Stays false if this call returns early, which makes afterStep() leave the wheel as it
        // was.
        w->cast = false;
    }
    // Parked on something that moves (a car carried on a trailer): its support can leave it at
    // any time, so it must not sleep through that.
    if (!input && !rb.isActive())
        for (const WheelRecord* w : b.wheels)
            if (const BodyRecord* g = w->groundBody; g && g->inWorld && g->rb->isActive()) {
                input = true;
                break;
            }
    if (input) rb.activate(true);
    if (!rb.isActive()) return;  // asleep on its wheels: nothing changes

    // Reused between calls to avoid an allocation per body; assign() clears what the last body
    // left.
    thread_local std::vector<Cast> casts;
    casts.assign(b.wheels.size(), Cast{});
    int grounded = 0;
    RayFilter filter;
    filter.triggers = false;
    filter.ignore = &b;
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelCollider& wc = *b.wheels[i]->wheel;
        const Transform& t = wc.transform();
        Cast& c = casts[i];
        // One walk up the hierarchy for the wheel's axes; the force pass below reuses them.
        const Quat rotation = t.rotation();
        c.up = toBt(rotation * math::kUp);
        c.forward = rotation * math::kForward;
        c.top = toBt(t.transformPoint(wc.center));
        const float travel = std::max(wc.suspensionDistance, 0.0f);
        // From the fully compressed wheel centre to the bottom of the tyre at full extension.
        const float reach = travel + std::max(wc.radius, 0.01f);
        c.hit = RayQuery::closest(s.bullet.dynamics(), c.top, c.top - c.up * reach, filter);
        c.length = travel;
        if (c.hit) {
            c.contact = c.hit->point;
            // The hit distance less the radius. With travel 0.3 and radius 0.5, a hit at fraction
            // 0.75 of the 0.8 reach gives 0.6 - 0.5 = 0.1. Ground closer than the radius clamps to
            // 0, fully compressed.
            c.length = std::clamp(c.hit->fraction * reach - std::max(wc.radius, 0.01f), 0.0f, travel);
            ++grounded;
        }
    }

    // Wheels on other bodies still get contact data, but apply no forces.
    const bool dynamic = b.motion == Motion::Dynamic;
    const btVector3 com = rb.getCenterOfMassPosition();
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRecord& w = *b.wheels[i];
        WheelCollider& wc = *w.wheel;
        const Cast& c = casts[i];
        w.cast = true;
        wc.suspensionLength_ = c.length;
        if (!c.hit) {
            w.grounded = wc.grounded_ = false;
            w.ground = nullptr;
            w.groundBody = nullptr;
            wc.hit_ = WheelHit{};
            spinInAir(wc, wc.omega_, dt);
            continue;
        }
        const float r = std::max(wc.radius, 0.01f);
        const float travel = std::max(wc.suspensionDistance, 0.0f);
        const btVector3 n = c.hit->normal;
        // Measured against the ground, so a car standing on a moving trailer has no slip.
        const btVector3 rel = rb.getVelocityInLocalPoint(c.contact - com) - groundVelocity(c.hit->object, c.contact);

        // Suspension: pushes only, never pulls the body down onto the road.
        const float compression = travel - c.length;
        const float rest = travel * std::clamp(wc.targetPosition, 0.0f, 1.0f);
        // With the default settings and length 0.1, compression is 0.2 and rest 0.15, so the
        // spring gives 1750 N. Sinking at 0.1 m/s adds 450 N of damping; rising subtracts it.
        const float load = std::max(0.0f, wc.spring * (compression - rest) - wc.damper * rel.dot(c.up));

        // Tyre frame on the ground plane; steering turns the wheel's forward about its up axis.
        const Quat steer = math::angleAxis(wc.steerAngle, toGlm(c.up));
        btVector3 fwd = toBt(steer * c.forward);
        // Removes the part along the normal. If almost nothing is left, the wheel has no rolling
        // direction and only the suspension load acts.
        fwd -= n * fwd.dot(n);
        float fx = 0, fy = 0;
        btVector3 side(0, 0, 0);
        if (fwd.length2() > 1e-8f) {
            fwd.normalize();
            side = n.cross(fwd);
            const float vf = rel.dot(fwd), vs = rel.dot(side);
            // The share of the body this wheel can stop in one step.
            const float massFwd = 1.0f / (rb.computeImpulseDenominator(c.contact, fwd) * grounded);
            const float massSide = 1.0f / (rb.computeImpulseDenominator(c.contact, side) * grounded);
            const float brakeMax = std::max(wc.brakeTorque, 0.0f) / r;
            // Limits the brake to what stops the contact within this step, so it cannot push the
            // car backwards. An impulse denominator of 0.001 over four grounded wheels gives 250
            // kg each; at 0.1 m/s and 0.02 s the limit is 1250 N.
            const float brake = std::min(brakeMax, std::abs(vf) * massFwd / dt);
            fx = wc.motorTorque / r - std::copysign(brake, vf);
            // The force that would cancel all sideways slip in one step; the grip clamp below
            // decides how much of it the tyre can deliver.
            fy = -vs * massSide / dt;
            const float gripFwd = std::max(wc.forwardFriction, 0.0f) * load;
            const float gripSide = std::max(wc.sidewaysFriction, 0.0f) * load;
            fx = std::clamp(fx, -gripFwd, gripFwd);
            fy = std::clamp(fy, -gripSide, gripSide);
            wc.hit_.forwardSlip = vf;
            wc.hit_.sidewaysSlip = vs;
        }
        if (dynamic) {
            const btVector3 force = c.up * load + fwd * fx + side * fy;
            rb.applyForce(force, c.contact - com);
            // The opposite force goes to ground that can move. Static and kinematic bodies have
            // zero inverse mass and are skipped. applyForce() does not wake a sleeping body, hence
            // activate().
            if (auto* g = const_cast<btRigidBody*>(btRigidBody::upcast(c.hit->object)); g && g->getInvMass() > 0) {
                g->applyForce(-force, c.contact - g->getCenterOfMassPosition());
                g->activate(true);
            }
        }
        w.grounded = wc.grounded_ = true;
        w.ground = c.hit->object;
        const ProxyTag* groundTag = tagOf(c.hit->object);
        // Read at the start of the next beforeStep() to keep a parked car awake on moving support.
        w.groundBody = groundTag ? groundTag->body : nullptr;
        const btTransform inv = rb.getWorldTransform().inverse();
        // Stored in the body's frame, so afterStep() can find the contact and direction again once
        // the body has moved.
        w.contactInBody = inv * c.contact;
        w.forwardInBody = inv.getBasis() * (fwd.length2() > 0 ? fwd : toBt(c.forward));
        wc.hit_.collider = c.hit->collider->collider;
        wc.hit_.point = toGlm(c.contact);
        wc.hit_.normal = toGlm(n);
        wc.hit_.force = load;
    }
}

// Runs on the solved velocities. Airborne wheels keep the spin that spinInAir() gave them. The
// ground object recorded before the step must still exist here.
void WheelSolver::afterStep(PhysicsScene&, BodyRecord& b, float dt) {
    if (!b.inWorld) return;
    const btRigidBody& rb = *b.rb;
    for (WheelRecord* w : b.wheels) {
        WheelCollider& wc = *w->wheel;
        if (!w->cast) continue;
        if (w->grounded) {
            const btVector3 contact = rb.getWorldTransform() * w->contactInBody;
            const btVector3 fwd = rb.getWorldTransform().getBasis() * w->forwardInBody;
            const btVector3 v =
                rb.getVelocityInLocalPoint(contact - rb.getCenterOfMassPosition()) - groundVelocity(w->ground, contact);
            // Rolling without slip: 10 m/s at radius 0.5 is 20 rad/s, about 191 rpm.
            wc.omega_ = v.dot(fwd) / std::max(wc.radius, 0.01f);
        }
        wc.rpm_ = wc.omega_ * kRadPerSecToRpm;
        // Wrapped so that the angle does not grow and lose float precision on a long drive.
        wc.spinAngle_ = math::wrapDegrees(wc.spinAngle_ + wc.omega_ * dt * (180.0f / std::numbers::pi_v<float>));
    }
}

}  // namespace pw
