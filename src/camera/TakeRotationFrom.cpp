/*
 * Copies the negated y angle of a source object to this object's z angle in LateUpdate.
 */
#include "camera/TakeRotationFrom.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(TakeRotationFrom) {
    t.field("RotationSnatcher", &TakeRotationFrom::RotationSnatcher)
        .field("_targetRotation", &TakeRotationFrom::_targetRotation);
}

void TakeRotationFrom::LateUpdate() {
    GameObject* source = RotationSnatcher.get();
    if (!source) return;
    // A heading of 90 gives z = -90; x and y stay 0.
    _targetRotation = {0, 0, -source->transform().localEulerAngles().y};
    transform().setEulerAngles(_targetRotation);
}

}  // namespace pw
