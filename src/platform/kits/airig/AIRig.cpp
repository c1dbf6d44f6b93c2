#include "platform/kits/airig/AIRig.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AIRig) {
    using C = AIRig;
    t.field("body", &C::body)
        .field("route", &C::route)
        .field("speed", &C::speed)
        .field("turnSpeed", &C::turnSpeed)
        .field("waypointRadius", &C::waypointRadius)
        .field("loop", &C::loop);
}

namespace {
void collectBelow(GameObject& o, std::vector<Weak<GameObject>>& out) {
    for (GameObject* c : o.children()) {
        out.emplace_back(c);
        collectBelow(*c, out);
    }
}
}  // namespace

void AIRig::Start() {
    if (!read_) readRoute();
}

void AIRig::readRoute() {
    read_ = true;
    points_.clear();
    if (GameObject* r = route.get()) collectBelow(*r, points_);
    // Start from the nearest point, so a car placed mid-route drives on from where it stands.
    GameObject* b = body.get();
    if (!b || points_.empty()) return;
    float best = 1e30f;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (!points_[i]) continue;
        const float d = glm::length(points_[i]->transform().position() - b->transform().position());
        if (d < best) {
            best = d;
            current_ = static_cast<int>(i);
        }
    }
    // ...unless that point lies behind it: then the one after.
    const Vec3 to = points_[static_cast<size_t>(current_)]->transform().position() - b->transform().position();
    if (glm::dot(Vec3(to.x, 0, to.z), b->transform().forward()) < 0 &&
        (loop || current_ + 1 < static_cast<int>(points_.size())))
        current_ = (current_ + 1) % static_cast<int>(points_.size());
}

void AIRig::FixedUpdate() {
    GameObject* b = body.get();
    if (!b || points_.empty()) return;
    Transform& t = b->transform();
    GameObject* p = points_[static_cast<size_t>(current_)].get();
    if (!p) return;
    Vec3 to = p->transform().position() - t.position();
    to.y = 0;
    if (glm::length(to) < waypointRadius) {
        if (current_ + 1 < static_cast<int>(points_.size()))
            ++current_;
        else if (loop)
            current_ = 0;
        else {
            // The end of an open route: the car pulls up there instead of rolling on.
            halt(*b);
            return;
        }
        if (GameObject* next = points_[static_cast<size_t>(current_)].get()) {
            to = next->transform().position() - t.position();
            to.y = 0;
        }
    }
    if (glm::length(to) < 1e-3f) return;
    const float dt = world()->deltaTime();
    const Quat now = t.rotation();
    Vec3 heading = now * math::kForward;
    heading.y = 0;
    const float limit = glm::radians(turnSpeed * dt);
    Quat turned;
    if (glm::length(heading) >= 1e-3f) {
        // The signed angle from the heading to the point, about the vertical; turning by it
        // changes the yaw alone and keeps pitch and roll (the rotation is yaw * pitch * roll).
        const float delta = std::clamp(
            std::atan2(heading.z * to.x - heading.x * to.z, heading.x * to.x + heading.z * to.z), -limit, limit);
        turned = delta == 0 ? now : glm::normalize(glm::angleAxis(delta, math::kUp) * now);
    } else {
        // Nose straight up or down: no heading to turn from, so the car takes the point's yaw.
        const Vec3 euler = math::toEuler(now);
        turned = math::fromEuler({euler.x, glm::degrees(std::atan2(to.x, to.z)), euler.z});
    }
    const Vec3 ahead = turned * math::kForward;
    Vec3 flat(ahead.x, 0, ahead.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::normalize(to);

    Rigidbody* rb = keptComponent(rigidbody_, *b);
    if (rb && rb->enabled() && !rb->isKinematic) {
        const Vec3 v = rb->velocity();
        rb->setVelocity(flat * speed + Vec3(0, v.y, 0));
        if (turned != now) rb->steerRotation(turned);
    } else if (rb && rb->enabled()) {
        rb->MovePositionAndRotation(t.position() + flat * speed * dt, turned);
    } else {
        t.setPositionAndRotation(t.position() + flat * speed * dt, turned);
    }
}

void AIRig::OnDisable() {
    if (GameObject* b = body.get()) halt(*b);
}

void AIRig::halt(GameObject& b) {
    if (Rigidbody* rb = b.getComponent<Rigidbody>(); rb && rb->enabled() && !rb->isKinematic) {
        const Vec3 v = rb->velocity();
        rb->setVelocity({0, v.y, 0});
    }
}

}  // namespace pw
