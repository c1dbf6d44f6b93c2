/*
 * Registers fieldOfView under the name that viewOf searches for, so a zoom written to the lens
 * reaches the picture.
 */
#include "platform/scene/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
}

Camera* Camera::main(const World& world) {
    GameObject* o = world.findWithTag("MainCamera");
    return o ? o->getComponent<Camera>() : nullptr;
}

}  // namespace pw
