#include "vehicle/wheelMove.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(wheelMove) {
    t.field("Wheels", &wheelMove::Wheels).field("WheelSpeed", &wheelMove::WheelSpeed);
}

void wheelMove::Update() {
    // The physics clock, so the wheels advance in step increments; absolute, not accumulated.
    const float angle = static_cast<float>(std::fmod(world()->fixedTime() * WheelSpeed, 360.0));
    for (size_t i = 0; i < Wheels.size() && i < 4; ++i)
        if (GameObject* o = Wheels[i].get()) o->transform().setLocalEulerAngles({angle, 0, 0});
}

}  // namespace pw
