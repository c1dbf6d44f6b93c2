/*
 * Steps a ray past the hits that the caller's predicate accepts, rewriting `hit` in place; after
 * four casts the last result stands, even if it would pass too.
 */
#include "traffic/LookPast.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace pw {

bool onTrigger(const RaycastHit& hit) {
    const Collider* c = hit.collider.get();
    return c && c->isTrigger;
}

void lookPast(World& world, const Vec3& direction, float length, std::optional<RaycastHit>& hit,
              const std::function<bool(const RaycastHit&)>& passes) {
    constexpr float kStep = 0.01f;  // off the zone's face, inside it
    for (int zones = 0; zones < 4 && hit && passes(*hit); ++zones) {
        const float start = hit->distance + kStep;  // from the ray's origin
        if (start >= length) {
            hit.reset();
            return;
        }
        const Vec3 from = hit->point + direction * kStep;
        hit = Physics::raycast(world, from, direction, length - start);
        // The cast measures from its own start: a zone at 2, then a car 1 past that start, gives
        // 3.01.
        if (hit) hit->distance += start;
    }
}

}  // namespace pw
