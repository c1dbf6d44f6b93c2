/*
 * Places its object above a target and then keeps copying the target's horizontal position and
 * rotation on a repeating timer. The overload that takes an object stores the target, sets the
 * height and starts the timer; the one without arguments is the step that the timer runs by name.
 */
#include "objectives/ProjectorScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(ProjectorScript) {
    t.field("targetTransform", &ProjectorScript::targetTransform)
        .op("followPlayer", static_cast<void (ProjectorScript::*)()>(&ProjectorScript::followPlayer));
}

void ProjectorScript::followPlayer(GameObject& playerTransform) {
    targetTransform = &playerTransform;
    const Vec3 p = playerTransform.transform().position();
    transform().setPosition({p.x, p.y + kHeight, p.z});
    // Cancelling first keeps a second attach from leaving two repeats running.
    CancelInvoke("followPlayer");
    InvokeRepeating("followPlayer", 0, kInterval);
}

void ProjectorScript::followPlayer() {
    GameObject* target = targetTransform.get();
    if (!target) return;
    const Transform& t = target->transform();
    const Vec3 p = t.position();
    // The height is read back from the projector itself: attached at target height 10 it stays at
    // 260, even if the target climbs.
    transform().setPosition({p.x, transform().position().y, p.z});
    const Vec3 e = t.eulerAngles();
    transform().setRotation(math::fromEuler({e.x + 180.0f, e.y, e.z}));
}

}  // namespace pw
