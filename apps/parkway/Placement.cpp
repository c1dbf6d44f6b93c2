#include "Placement.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace pw::runner {

void placeObject(GameObject& object, const Vec3& position, std::optional<float> yaw) {
    Transform& t = object.transform();
    const Quat rotation = yaw ? math::fromEuler(Vec3(0, *yaw, 0)) : t.rotation();
    // A placed vehicle starts from rest: carrying its old velocity to the new spot would fling it.
    if (Rigidbody* body = object.getComponent<Rigidbody>()) {
        body->teleport(position, rotation, true);
        return;
    }
    t.setPositionAndRotation(position, rotation);
}

}  // namespace pw::runner
