#pragma once
// The car kit's camera manager and chase camera: holds the camera behind its target car at
// `height` above it. SetKitCamera applies the camera to the current target at once (a cut, not
// a glide from wherever the camera stood); after that it follows. Scene triggers may change the
// height at any time (setHeight); the next LateUpdate uses it.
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
    float lookAhead = 8;    // looks this far ahead of the car, so that a load behind it does not hide the road

    void LateUpdate() override;

    // Puts the camera in its place behind the target now.
    void SetKitCamera();
    void setHeight(float h) { height = h; }

private:
    void place(float followRate);
};

}  // namespace pw
