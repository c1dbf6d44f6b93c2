#pragma once
// The car kit's camera manager: holds the chase camera behind the car's target at `height`
// above it. Scene triggers may change the height at any time; the next LateUpdate uses it.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class CarCameraManager : public Component {
public:
    Weak<GameObject> target;  // the car
    Weak<GameObject> camera;  // the camera object it moves; its own object when none
    float height = 4;
    float distance = 9;
    float followSpeed = 6;  // 1/s; 0 or less snaps

    void LateUpdate() override;
};

}  // namespace pw
