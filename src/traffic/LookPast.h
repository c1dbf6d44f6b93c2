#pragma once
// Look-ahead rays that see past trigger volumes nobody stops for (sound zones, checkpoints,
// brake zones across the road). A look-ahead reads a ray's first hit, and a zone read first hid
// a car or a bike standing just beyond it.
#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace pw {

class World;

// The hit is on a trigger collider.
bool onTrigger(const RaycastHit& hit);

// While `hit` is one that `passes` (a trigger the caller does not stop for), casts on from just
// inside it, at most four times: `hit` ends as the first thing beyond within `length` of the
// ray's origin, its distance counted from there, or empty. A ray that starts inside a shape does
// not meet it again. `direction` is a unit vector.
void lookPast(World& world, const Vec3& direction, float length, std::optional<RaycastHit>& hit,
              const std::function<bool(const RaycastHit&)>& passes);

}  // namespace pw
