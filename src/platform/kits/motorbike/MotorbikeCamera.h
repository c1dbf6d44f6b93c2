#pragma once
// The motorbike kit's chase camera. It sits at the current viewpoint of the bike (or behind the
// target when the bike names none) and looks at the rider, following in LateUpdate so it sees
// the pose of this frame's physics. Key C, or SwitchView, steps through the viewpoints.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class MotorbikeCamera : public Component {
public:
    Weak<GameObject> target;              // the bike's root
    Weak<GameObject> rider;               // what the camera looks at; the target when none
    std::vector<Weak<GameObject>> views;  // viewpoints, in switching order
    int32_t currentView = 0;
    float distance = 6, height = 2.5f;  // behind the target when there is no viewpoint
    float followSpeed = 8;              // 1/s; 0 or less snaps

    void LateUpdate() override;
    void SwitchView();

    // Where the camera wants to be this frame and what it looks at.
    Vec3 desiredPosition() const;
    Vec3 lookPoint() const;

private:
    bool placed_ = false;  // the first frame with a target snaps instead of sweeping in
    Weak<GameObject> lastTarget_;
};

}  // namespace pw
