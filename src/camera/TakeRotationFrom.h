#pragma once
// Turns its object about z against the heading of another object (a compass-style marker),
// after every ordinary update of the frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class TakeRotationFrom : public Component {
public:
    Weak<GameObject> RotationSnatcher;
    Vec3 _targetRotation{0, 0, 0};

    void LateUpdate() override;
};

}  // namespace pw
