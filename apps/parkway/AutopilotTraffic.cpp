/*
 * Reads the traffic around a vehicle from the world as it stands and keeps nothing between calls.
 * What lies ahead is found with rays on one physics layer, the state of a lane by going through
 * the objects tagged "traffic", and the road's edge from the mini-map's pieces. Sideways offsets
 * are positive to the right of the direction given, and directions should be of unit length, as
 * dot products with them are used as distances and speeds.
 */
#include "AutopilotTraffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Heading.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMap.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace pw::runner {
namespace {

constexpr float kEyeHeight = 0.8f;                           // above the vehicle's root: a car's body, a barrier's bar
constexpr std::array<float, 3> kRays = {-0.6f, 0.0f, 0.6f};  // across the width of a bike and a bit

GameObject* rootWithBody(GameObject* o) {
    if (!o) return nullptr;
    if (auto* rb = o->getComponentInParent<Rigidbody>()) return &rb->gameObject();
    return o;
}

// A body on the traffic layer: a driving car or one parked at the kerb.
bool isCar(const GameObject& o) {
    return o.getComponentInParent<Rigidbody>() != nullptr;
}

}  // namespace

Vec3 carVelocity(const GameObject& car) {
    const auto* rb = car.getComponent<Rigidbody>();
    return rb ? rb->velocity() : Vec3(0);
}

std::optional<Ahead> lookAhead(World& world, const Vec3& pos, const Vec3& fwd, float range) {
    const uint32_t mask = Physics::layerMask(world, {"Traffic"});
    if (!mask) return std::nullopt;
    // The right of a heading (x, z) is (z, -x): facing +z gives +x. A heading straight up or down
    // has no such side.
    const Vec3 right = glm::normalize(Vec3(fwd.z, 0, -fwd.x));
    std::optional<Ahead> best;
    for (float off : kRays) {
        const Vec3 origin = pos + Vec3(0, kEyeHeight, 0) + right * off;
        const auto hit = Physics::raycast(world, origin, fwd, range, mask);
        if (!hit || !hit->gameObject()) continue;
        if (best && hit->distance >= best->distance) continue;
        Ahead a;
        a.distance = hit->distance;
        GameObject* o = hit->gameObject();
        a.signal = o->compareTag("obs");
        // The barrier test comes first, so a result is never both signal and car. isCar also
        // ensures that rootWithBody finds the object holding the body, which carVelocity needs.
        if (!a.signal && isCar(*o)) {
            a.car = rootWithBody(o);
            a.speed = glm::dot(carVelocity(*a.car), fwd);
        }
        best = a;
    }
    return best;
}

bool laneClear(World& world, const Vec3& pos, const Vec3& middle, const Vec3& dir, float leftOf, float rightOf,
               float behind, float ahead, float ourSpeed, const GameObject* except) {
    const Vec3 right = glm::normalize(Vec3(dir.z, 0, -dir.x));
    for (GameObject* o : world.findAllWithTag("traffic")) {
        if (o == except || !o->getComponent<Rigidbody>()) continue;
        const Vec3 at = o->transform().position();
        // Distance along the road counts from the vehicle, but the sideways offset counts from the
        // road's middle, so the band stays put while the vehicle changes lanes.
        const float along = glm::dot(flat(at - pos), dir), side = glm::dot(flat(at - middle), right);
        if (side < leftOf || side > rightOf) continue;
        // A car coming toward us closes the gap while we pass.
        const float closing = std::max(0.0f, -glm::dot(carVelocity(*o), dir));
        // With ahead 30, our speed 10 and a car closing at 5, the reach is 30 + 5 * 30 / 10 = 45.
        // Near standstill the extra is dropped, as the division would blow it up.
        const float reach = ahead + (ourSpeed > 0.5f ? closing * ahead / ourSpeed : 0.0f);
        if (along > -behind && along < reach) return false;
    }
    return true;
}

bool onRoad(World& world, const Vec3& start, const Vec3& dir, float offset, float length, float margin) {
    const MiniMap* map = world.findObjectOfType<MiniMap>(true);
    if (!map) return true;
    const std::vector<MiniMapRoad> roads = map->roadPieces();
    if (roads.empty()) return true;
    const Vec3 right = glm::normalize(Vec3(dir.z, 0, -dir.x));
    constexpr float kStep = 4.0f;
    for (float s = 0; s <= length; s += kStep) {
        const Vec3 p = start + dir * s + right * offset;
        const bool on = std::any_of(roads.begin(), roads.end(), [&](const MiniMapRoad& r) {
            const float a = glm::radians(r.yaw);
            const float dx = p.x - r.centre.x, dz = p.z - r.centre.z;
            // Turns the offset into the piece's own frame: at yaw 90, dx = 3 and dz = 0 give
            // across 0 and along 3. The margin narrows only the width, so joints between pieces
            // don't read as gaps.
            const float across = dx * std::cos(a) - dz * std::sin(a), along = dx * std::sin(a) + dz * std::cos(a);
            return std::abs(across) <= r.halfSize.x - margin && std::abs(along) <= r.halfSize.y;
        });
        if (!on) return false;
    }
    return true;
}

bool hasTraffic(World& world) {
    for (GameObject* o : world.findAllWithTag("traffic"))
        if (o->getComponent<Rigidbody>()) return true;
    return false;
}

}  // namespace pw::runner
