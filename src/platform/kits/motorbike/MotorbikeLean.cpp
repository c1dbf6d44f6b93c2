/*
 * Tilts the bike's visible parts into a turn without touching its body. The rest poses are
 * recorded once on waking; each late update then reads the controller's steering, speed and crash
 * flag, eases the lean towards the wanted angle and poses the parts from rest.
 */
#include "platform/kits/motorbike/MotorbikeLean.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(MotorbikeLean) {
    using L = MotorbikeLean;
    t.field("visuals", &L::visuals)
        .field("maxLean", &L::maxLean)
        .field("leanSpeed", &L::leanSpeed)
        .field("lean", &L::lean)
        .field("controller", &L::controller);
}

void MotorbikeLean::Awake() {
    if (!controller) controller = gameObject().getComponentInParent<MotorbikeController>();
    rest_.clear();
    for (const Weak<GameObject>& v : visuals) {
        const GameObject* o = v.get();
        // An unset visual still gets an entry, so both lists keep matching indices.
        rest_.push_back(o ? Pose{o->transform().localPosition(), o->transform().localRotation()}
                          : Pose{{0, 0, 0}, math::identity()});
    }
}

// Half steering at half speed with a limit of 40 gives 0.5 * 0.5 * 40 = 10 degrees. Boosting past
// topSpeed adds no more lean.
float MotorbikeLean::wantedLean(float steer, float speedShare, float limit) {
    return std::clamp(steer, -1.0f, 1.0f) * std::clamp(speedShare, 0.0f, 1.0f) * limit;
}

void MotorbikeLean::LateUpdate() {
    const MotorbikeController* bike = controller.get();
    if (!bike) return;
    // Put on the same scale as the published speed, so the share is a true ratio.
    const float top = bike->topSpeed * MotorbikeController::kSpeedFactor;
    const float share = top > 0 ? bike->speed / top : 0.0f;
    const float want = bike->crash ? 0.0f : wantedLean(bike->steerInput(), share, maxLean);
    lean = math::smoothTowards(Vec3{lean, 0, 0}, Vec3{want, 0, 0}, leanSpeed, world()->deltaTime()).x;
    // A positive lean puts the top to the right (+X), which is a negative turn about +Z.
    const Quat roll = math::angleAxis(-lean, math::kForward);
    for (size_t i = 0; i < visuals.size() && i < rest_.size(); ++i)
        if (GameObject* o = visuals[i].get()) {
            // Starting from the rest pose keeps the lean from adding up frame by frame. Turning
            // the position as well swings the part about its parent's origin.
            o->transform().setLocalPosition(roll * rest_[i].position);
            o->transform().setLocalRotation(roll * rest_[i].rotation);
        }
}

}  // namespace pw
