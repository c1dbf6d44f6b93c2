/*
 * Turns its object toward a target, either fully at once or by an eased turn that ignores height.
 */
#include "objectives/lookAtDest.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(lookAtDest) {
    t.field("Target", &lookAtDest::Target).field("smooth", &lookAtDest::smooth).field("damping", &lookAtDest::damping);
}

void lookAtDest::LateUpdate() {
    GameObject* target = Target.get();
    // A target already due for removal counts as none, so the arrow does not keep following it.
    if (!target || target->removalPending()) return;
    const Vec3 to = target->transform().position() - transform().position();
    if (!smooth) {
        transform().lookAt(target->transform().position());
        return;
    }
    const Vec3 flat(to.x, 0, to.z);
    // The limit applies to the squared length, so it means 0.0001 units of horizontal distance.
    if (glm::dot(flat, flat) < 1e-8f) return;  // straight above or below: no heading to take
    const Quat wanted = math::lookRotation(flat, math::kUp);
    // At 60 frames a second with damping 6 this covers 0.1 of the remaining turn; a 0.5 s frame
    // would give 3, and the clamp stops it at the target.
    const float t = std::clamp(world()->deltaTime() * damping, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), wanted, t));
}

}  // namespace pw
