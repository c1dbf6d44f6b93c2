#include "menu/RotateVehicle.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(RotateVehicle) {}

// The turn is per frame, not per second: the preview spins with the frame rate, as designed.
void RotateVehicle::Update() {
    transform().rotate(math::kUp, kDegreesPerStep * world()->fixedDeltaTime(), Space::Self);
}

}  // namespace pw
