/*
 * Keeps a chase camera behind and above a car: LateUpdate and SetKitCamera both go through place,
 * the first gliding at followSpeed, the second passing rate 0 to cut straight there.
 */
#include "platform/kits/car/CarCameraManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(CarCameraManager) {
    using C = CarCameraManager;
    t.field("target", &C::target)
        .field("camera", &C::camera)
        .field("height", &C::height)
        .field("distance", &C::distance)
        .field("followSpeed", &C::followSpeed)
        .field("lookAhead", &C::lookAhead)
        .op("SetKitCamera", &C::SetKitCamera);
}

void CarCameraManager::LateUpdate() {
    place(followSpeed);
}

void CarCameraManager::SetKitCamera() {
    place(0);
}

void CarCameraManager::place(float rate) {
    GameObject* car = target.get();
    if (!car) return;
    GameObject* cam = camera.get();
    Transform& t = cam ? cam->transform() : transform();
    const Transform& c = car->transform();
    // Holds the car's forward direction, flattened so that its pitch and roll do not swing the
    // camera. For a car at the origin facing +z, the defaults make want (0, 4, -9) and, once the
    // camera is there, look (0, -4, 17).
    Vec3 back = c.forward();
    back.y = 0;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : math::kForward;
    const Vec3 want = c.position() - back * distance + math::kUp * height;
    const Vec3 at = math::smoothTowards(t.position(), want, rate, world()->deltaTime());
    t.setPosition(at);
    const Vec3 look = c.position() + back * lookAhead - at;
    if (glm::length(look) > 1e-4f) t.setRotation(math::lookRotation(glm::normalize(look)));
}

}  // namespace pw
