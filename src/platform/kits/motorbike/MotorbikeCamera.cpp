/*
 * Places the camera each frame: picks a wanted position from the current viewpoint or from behind
 * the target, eases towards it, then turns to the look point. A flag and the last target decide
 * between easing and cutting.
 */
#include "platform/kits/motorbike/MotorbikeCamera.h"


#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(MotorbikeCamera) {
    using C = MotorbikeCamera;
    t.field("target", &C::target)
        .field("rider", &C::rider)
        .field("views", &C::views)
        .field("currentView", &C::currentView)
        .field("distance", &C::distance)
        .field("height", &C::height)
        .field("followSpeed", &C::followSpeed)
        .op("SwitchView", &C::SwitchView);
}

void MotorbikeCamera::SwitchView() {
    if (views.empty()) return;
    // Wraps round: with three views the index runs 0, 1, 2, 0.
    currentView = (currentView + 1) % static_cast<int32_t>(views.size());
}

Vec3 MotorbikeCamera::desiredPosition() const {
    if (currentView >= 0 && currentView < static_cast<int32_t>(views.size()))
        if (GameObject* view = views[static_cast<size_t>(currentView)].get()) return view->transform().position();
    // Reads the target unchecked, so a caller must make sure there is one, as LateUpdate does.
    const Transform& t = target->transform();
    Vec3 back = t.forward();
    back.y = 0;
    // A target pointing straight up or down has no flat direction left to normalize, so the
    // world's forward stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : math::kForward;
    return t.position() - back * distance + math::kUp * height;
}

Vec3 MotorbikeCamera::lookPoint() const {
    if (GameObject* r = rider.get()) return r->transform().position();
    return target->transform().position();
}

void MotorbikeCamera::LateUpdate() {
    if (world()->input().getKeyDown(Key::C)) SwitchView();
    if (!target) return;
    if (!(lastTarget_ == target)) placed_ = false;  // a new bike: cut to it
    lastTarget_ = target;
    const Vec3 want = desiredPosition();
    const Vec3 at =
        placed_ ? math::smoothTowards(transform().position(), want, followSpeed, world()->deltaTime()) : want;
    placed_ = true;
    transform().setPosition(at);
    const Vec3 look = lookPoint() - at;
    // With the camera on the look point there is no direction to face, so the old rotation stays.
    if (glm::length(look) > 1e-4f) transform().setRotation(math::lookRotation(glm::normalize(look)));
}

}  // namespace pw
