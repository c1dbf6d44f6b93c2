/*
 * Steers an object along a path of corners over the navigation mesh. Each Update replans if
 * needed, drops the corners already reached, eases the velocity towards the next one, and lets the
 * surface clamp the step before the pose is written. Path and steering work on the feet, which lie
 * baseOffset below the object's position. Nothing moves until attach has found a surface and a
 * mesh point near the feet.
 */
#include "platform/kits/navigation/NavMeshAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/navigation/NavMeshSurface.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(NavMeshAgent) {
    using C = NavMeshAgent;
    t.field("speed", &C::speed)
        .field("acceleration", &C::acceleration)
        .field("angularSpeed", &C::angularSpeed)
        .field("stoppingDistance", &C::stoppingDistance)
        .field("baseOffset", &C::baseOffset);
}

namespace {
constexpr float kReplanEvery = 0.5f;  // s; a moving destination is followed at this rate
constexpr float kReplanMove = 1.0f;   // m the destination moves before the path is planned again
constexpr float kCornerReached = 0.3f;
}  // namespace

// Only stores the target; the path is planned in the next Update.
void NavMeshAgent::setDestination(const Vec3& target) {
    destination_ = target;
}

// Also 0 when no path has been planned or none was found, so 0 alone does not prove arrival.
float NavMeshAgent::remainingDistance() const {
    if (corners_.empty()) return 0;
    float d = 0;
    Vec3 at = transform().position();
    for (const Vec3& c : corners_) {
        d += glm::length(c - at);
        at = c;
    }
    return d;
}

// First use after the mesh is built: the agent must stand on (or just above) it.
bool NavMeshAgent::attach() {
    // The verdict is reached once and kept: an agent found off the mesh is not tested again. While
    // the world has no surface, checked_ stays false and the next frame tries again.
    if (checked_) return onMesh_;
    NavMeshSurface* surface = NavMeshSurface::of(*world());
    if (!surface) return false;
    checked_ = true;
    surface->ready();
    onMesh_ = surface->nearest(transform().position() - Vec3(0, baseOffset, 0)).has_value();
    if (!onMesh_)
        Log::warning("NavMeshAgent on " + gameObject().name() + " cannot reach the navigation mesh", &gameObject());
    return onMesh_;
}

void NavMeshAgent::replan(const Vec3& at) {
    NavMeshSurface* surface = NavMeshSurface::of(*world());
    corners_.clear();
    // Reset even if planning fails, so an unreachable destination is retried every half second
    // rather than every frame.
    sinceReplan_ = 0;
    if (!surface || !destination_) return;
    plannedFor_ = *destination_;
    corners_ = surface->path(at, *destination_);
    // The first corner is where the agent stands.
    if (!corners_.empty() && glm::length(corners_.front() - at) < kCornerReached) corners_.erase(corners_.begin());
}

void NavMeshAgent::Update() {
    if (!attach()) return;
    NavMeshSurface* surface = NavMeshSurface::of(*world());
    if (!surface) return;
    const float dt = world()->deltaTime();
    Transform& t = transform();
    const Vec3 feet = t.position() - Vec3(0, baseOffset, 0);
    sinceReplan_ += dt;
    // Without corners a new destination is planned for at once. With a path, a shift of 0.4 m
    // waits for the half-second timer, while one of 1.2 m replans immediately.
    if (destination_ && (corners_.empty() ? glm::length(plannedFor_ - *destination_) > 1e-3f || sinceReplan_ > kReplanEvery
                                          : glm::length(plannedFor_ - *destination_) > kReplanMove ||
                                                sinceReplan_ > kReplanEvery))
        replan(feet);
    // Height is masked out, so a corner counts as reached by horizontal distance alone.
    while (!corners_.empty() && glm::length((corners_.front() - feet) * Vec3(1, 0, 1)) < kCornerReached)
        corners_.erase(corners_.begin());

    desired_ = Vec3(0);
    if (!corners_.empty() && remainingDistance() > stoppingDistance) {
        Vec3 to = corners_.front() - feet;
        to.y = 0;
        if (glm::length(to) > 1e-4f) desired_ = glm::normalize(to) * std::max(0.0f, speed);
    }
    // At 8 m/s^2 and a 0.02 s frame the velocity changes by at most 0.16 m/s, so the agent also
    // brakes gradually after its last corner.
    velocity_ = math::moveTowards(velocity_, desired_, acceleration * dt);
    if (dt <= 0) return;
    const Vec3 next = surface->moveAlong(feet, feet + velocity_ * dt) + Vec3(0, baseOffset, 0);
    Quat rot = t.rotation();
    Vec3 flat(velocity_.x, 0, velocity_.z);
    if (glm::length(flat) > 0.05f) {
        const Vec3 fwd = t.forward();
        const float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
        const float want = glm::degrees(std::atan2(flat.x, flat.z));
        // Takes the shorter way round, which needs wrapDegrees to return 0 to 360: from yaw 170 to
        // -170, -340 + 180 = -160 wraps to 200, and less 180 leaves a turn of 20.
        const float delta = std::clamp(math::wrapDegrees(want - yaw + 180) - 180, -angularSpeed * dt, angularSpeed * dt);
        rot = math::fromEuler({0, yaw + delta, 0});
    }
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>(); rb && rb->enabled() && rb->isKinematic) {
        rb->MovePosition(next);
        rb->MoveRotation(rot);
    } else {
        t.setPositionAndRotation(next, rot);
    }
}

// The destination and corners survive, so a re-enabled agent sets off again from rest.
void NavMeshAgent::OnDisable() {
    velocity_ = desired_ = Vec3(0);
}

}  // namespace pw
