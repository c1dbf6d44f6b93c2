#pragma once
// Puts an object at a world position and heading for a scenario's `move`.
#include <optional>

#include "platform/core/Math.h"

namespace pw {
class GameObject;
}

namespace pw::runner {

// yaw in degrees about +Y; without it the rotation is kept. A rigid body on the object is
// teleported with it and comes to rest.
void placeObject(GameObject& object, const Vec3& position, std::optional<float> yaw);

}  // namespace pw::runner
