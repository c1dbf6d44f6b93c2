/*
 * Drives a car along a list of waypoints by writing steer angle, motor torque and brake torque to
 * its wheel colliders. Start caches the wheels, body and route; FixedUpdate then moves current_
 * past a reached point, steers at the target and picks a speed from how sharp that steer is.
 * pathAhead follows the same rules on local copies to predict the path without touching the car,
 * so a change to steering or pace in one has to be matched in the other.
 */
#include "platform/kits/aidriver/AICarDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AICarDriver) {
    using C = AICarDriver;
    t.field("waypointContainer", &C::waypointContainer)
        .field("steerWheels", &C::steerWheels)
        .field("driveWheels", &C::driveWheels)
        .field("engineTorque", &C::engineTorque)
        .field("brakePower", &C::brakePower)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("maxSpeed", &C::maxSpeed)
        .field("cornerSpeed", &C::cornerSpeed)
        .field("waypointRadius", &C::waypointRadius)
        .field("loop", &C::loop);
}

namespace {
// Goes depth first, each object ahead of its own children, which fixes the driving order: A with
// child A1, then B, gives A, A1, B.
void collectBelow(const GameObject& o, std::vector<Weak<GameObject>>& out) {
    for (GameObject* c : o.children()) {
        out.emplace_back(c);
        collectBelow(*c, out);
    }
}
}  // namespace

void AICarDriver::Start() {
    rememberedTorque_ = engineTorque;
    findWheels();
    // A refreshRoute call made before Start counts as the read, so the route is not read twice.
    if (!routeRead_) refreshRoute();
}

void AICarDriver::refreshRoute() {
    routeRead_ = true;
    waypoints_.clear();
    current_ = 0;
    if (GameObject* c = waypointContainer.get()) collectBelow(*c, waypoints_);
}

void AICarDriver::findWheels() {
    body_ = gameObject().getComponentInParent<Rigidbody>();
    all_ = gameObject().getComponentsInChildren<WheelCollider>(true);
    steer_.clear();
    drive_.clear();
    for (auto& w : steerWheels)
        if (WheelCollider* p = w.get()) steer_.push_back(p);
    for (auto& w : driveWheels)
        if (WheelCollider* p = w.get()) drive_.push_back(p);
    if (steerWheels.empty())
        for (WheelCollider* w : all_)
            if (transform().inverseTransformPoint(w->transform().transformPoint(w->center)).z > 0) steer_.push_back(w);
    if (driveWheels.empty()) drive_ = all_;
    // The wheelbase the path ahead turns on: from the steer wheels to the rest.
    float front = 0, rear = 0;
    int nFront = 0, nRear = 0;
    for (WheelCollider* w : all_) {
        const float z = transform().inverseTransformPoint(w->transform().transformPoint(w->center)).z;
        if (std::find(steer_.begin(), steer_.end(), w) != steer_.end()) {
            front += z;
            ++nFront;
        } else {
            rear += z;
            ++nRear;
        }
    }
    // The mean z of the steer wheels less that of the others: 1.4 and -1.3 give 2.7. With either
    // group empty, or a gap of 0.5 or less, the previous wheelbase_ stays, so pathAhead never
    // divides by zero.
    if (nFront > 0 && nRear > 0 && front / nFront - rear / nRear > 0.5f) wheelbase_ = front / nFront - rear / nRear;
    if (!steer_.empty()) {
        grip_ = steer_.front()->sidewaysFriction;
        for (const WheelCollider* w : steer_) grip_ = std::min(grip_, w->sidewaysFriction);
    }
}

// The first point is the car's own position, then one follows per step: length 10 and step 2 give
// up to 6 points. The waypoint index is a local copy, so predicting does not advance the real
// route.
std::vector<AICarDriver::PathPoint> AICarDriver::pathAhead(float length, float step, float speed) const {
    std::vector<PathPoint> out;
    const Transform& t = transform();
    Vec3 at = t.position();
    Vec3 heading = t.forward();
    heading.y = 0;
    if (glm::length(heading) < 1e-4f || step <= 0) return out;
    heading = glm::normalize(heading);
    out.push_back({at, heading});
    // Its pace along the way, as FixedUpdate sets it: the engine up to the speed the bend allows,
    // its own brake when too fast for it. The brake and torque others write are left out: the
    // stop sensor asks where the car goes when it lets go.
    constexpr float kGravity = 9.81f;
    float push = 0, slow = 0;
    if (const Rigidbody* rb = body_.get(); rb && rb->mass > 0 && !all_.empty()) {
        float radius = 0;
        for (const WheelCollider* w : all_) radius += std::max(w->radius, 0.01f);
        radius /= static_cast<float>(all_.size());
        // Torque over wheel radius is force, and force over mass is acceleration: 600 N*m on 4
        // wheels of radius 0.4 under 1500 kg gives 4 m/s^2. Both rates are held to 1 g.
        push = std::min(rememberedTorque_ * static_cast<float>(drive_.size()) / radius / rb->mass, kGravity);
        slow = std::min(kCornerBrake * static_cast<float>(all_.size()) / radius / rb->mass, kGravity);
    }
    float v = std::max(speed, 0.0f);
    int current = current_;
    for (float gone = 0; gone < length; gone += step) {
        const GameObject* target = current >= 0 && current < static_cast<int>(waypoints_.size())
                                       ? waypoints_[static_cast<size_t>(current)].get()
                                       : nullptr;
        float steer = 0;
        if (target) {
            // As FixedUpdate: a point this close is passed, and an open route's last one is where
            // the car pulls up.
            const int before = current;
            if (!passNear(*target, at, current)) break;
            if (current != before) {
                target = waypoints_[static_cast<size_t>(current)].get();
                if (!target) break;
            }
            Vec3 to = target->transform().position() - at;
            to.y = 0;
            const Vec3 right(heading.z, 0, -heading.x);
            steer = std::clamp(std::atan2(glm::dot(to, right), glm::dot(to, heading)), -glm::radians(maxSteerAngle),
                               glm::radians(maxSteerAngle));
        }
        const float turn = maxSteerAngle > 0 ? std::abs(steer) / glm::radians(maxSteerAngle) : 0.0f;
        const float wanted = math::lerp(maxSpeed, std::min(cornerSpeed, maxSpeed), turn);
        const float accel = v < wanted ? push : (v > wanted + 2 ? -slow : 0.0f);
        // Speed after a distance at constant acceleration: 10 m/s with 4 m/s^2 over 1 m gives
        // about 10.4. The inner max stops hard braking from asking for the root of a negative
        // number.
        v = std::sqrt(std::max(0.0f, v * v + 2 * accel * step));
        // A car on its wheels turns about its rear axle by step x tan(steer) / wheelbase, and at
        // speed no tighter than the front tyres hold it (it runs wide).
        float curve = std::tan(steer) / wheelbase_;
        if (v > 0.1f) {
            // Sideways grip limits the curvature to grip x g / v^2: grip 1 at 14 m/s allows 0.05
            // per metre, a radius of about 20 m. The speed check above keeps this division away
            // from zero.
            const float most = std::max(grip_, 0.05f) * kGravity / (v * v);
            curve = std::clamp(curve, -most, most);
        }
        const float yaw = step * curve;
        const float c = std::cos(yaw), s = std::sin(yaw);
        heading = glm::normalize(Vec3(heading.x * c + heading.z * s, 0, heading.z * c - heading.x * s));
        at += heading * step;
        out.push_back({at, heading});
    }
    return out;
}

bool AICarDriver::passNear(const GameObject& target, const Vec3& at, int& current) const {
    Vec3 to = target.transform().position() - at;
    to.y = 0;
    // A car still outside the radius keeps its target and gets true. False is kept for arrival at
    // the last point of an open route, where current stays put and so remains a valid index.
    if (glm::length(to) >= waypointRadius) return true;
    if (current + 1 < static_cast<int>(waypoints_.size()))
        ++current;
    else if (loop)
        current = 0;
    else
        return false;
    return true;
}

void AICarDriver::FixedUpdate() {
    if (waypoints_.empty() || all_.empty()) return;
    GameObject* target = waypoints_[static_cast<size_t>(current_)].get();
    const Transform& t = transform();
    if (target) {
        passNear(*target, t.position(), current_);
        // current_ may have just moved, so the target is fetched again; the old one would steer
        // the car back at a point it has passed.
        target = waypoints_[static_cast<size_t>(current_)].get();
    }
    float steer = 0;
    if (target) {
        Vec3 local = t.inverseTransformDirection(target->transform().position() - t.position());
        steer = std::clamp(glm::degrees(std::atan2(local.x, local.z)), -maxSteerAngle, maxSteerAngle);
    }
    const Rigidbody* rb = body_.get();
    const float speed = rb ? glm::dot(rb->velocity(), t.forward()) : 0.0f;
    const float turn = maxSteerAngle > 0 ? std::abs(steer) / maxSteerAngle : 0.0f;
    // With the defaults, a steer of 17.5 out of 35 degrees makes turn 0.5 and wanted 10 m/s, and
    // the extra brake comes in above 12. Between the two the car coasts, which helps keep engine
    // and brakes from alternating.
    const float wanted = math::lerp(maxSpeed, std::min(cornerSpeed, maxSpeed), turn);
    const bool atEnd = !loop && current_ + 1 == static_cast<int>(waypoints_.size()) && target &&
                       glm::length(Vec3(target->transform().position() - t.position()) * Vec3(1, 0, 1)) <
                           waypointRadius;
    const float torque = (speed < wanted && !atEnd) ? engineTorque : 0.0f;
    // Too fast for the bend ahead: the brakes help, on top of whatever brake power is set.
    const float extraBrake = (speed > wanted + 2 || atEnd) ? kCornerBrake : 0.0f;
    for (WheelCollider* w : steer_) w->steerAngle = steer;
    for (WheelCollider* w : drive_) w->motorTorque = torque;
    // The wheel values are overwritten every step, so other components have to act through
    // engineTorque and brakePower. A negative brakePower counts as zero.
    for (WheelCollider* w : all_) w->brakeTorque = std::max(0.0f, brakePower) + extraBrake;
}

// The wheels are looked up afresh instead of taken from all_, which is empty until Start has run.
void AICarDriver::OnDisable() {
    // Let go: a car whose driver is off rolls freely.
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
        w->steerAngle = 0;
    }
}

}  // namespace pw
