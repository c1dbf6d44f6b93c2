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
}

void AICarDriver::FixedUpdate() {
    if (waypoints_.empty() || all_.empty()) return;
    GameObject* target = waypoints_[static_cast<size_t>(current_)].get();
    const Transform& t = transform();
    if (target) {
        Vec3 to = target->transform().position() - t.position();
        to.y = 0;
        if (glm::length(to) < waypointRadius) {
            if (current_ + 1 < static_cast<int>(waypoints_.size()))
                ++current_;
            else if (loop)
                current_ = 0;
        }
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
    const float wanted = math::lerp(maxSpeed, std::min(cornerSpeed, maxSpeed), turn);
    const bool atEnd = !loop && current_ + 1 == static_cast<int>(waypoints_.size()) && target &&
                       glm::length(Vec3(target->transform().position() - t.position()) * Vec3(1, 0, 1)) <
                           waypointRadius;
    const float torque = (speed < wanted && !atEnd) ? engineTorque : 0.0f;
    // Too fast for the bend ahead: the brakes help, on top of whatever brake power is set.
    const float extraBrake = (speed > wanted + 2 || atEnd) ? 800.0f : 0.0f;
    for (WheelCollider* w : steer_) w->steerAngle = steer;
    for (WheelCollider* w : drive_) w->motorTorque = torque;
    for (WheelCollider* w : all_) w->brakeTorque = std::max(0.0f, brakePower) + extraBrake;
}

void AICarDriver::OnDisable() {
    // Let go: a car whose driver is off rolls freely.
    for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>(true)) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
        w->steerAngle = 0;
    }
}

}  // namespace pw
