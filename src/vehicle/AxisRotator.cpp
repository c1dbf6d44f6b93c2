/*
 * Turns the object each frame by a step scaled to the frame time.
 */
#include "vehicle/AxisRotator.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AxisRotator) {
    t.field("Axis", &AxisRotator::Axis).field("smooth", &AxisRotator::smooth);
}

void AxisRotator::Update() {
    // With Axis.y 90 and smooth 2, a 0.02 s frame turns it 3.6 degrees.
    transform().rotate(Axis * (world()->deltaTime() * smooth), Space::Self);
}

}  // namespace pw
