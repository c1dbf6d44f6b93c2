#pragma once
// Makes the bike look like a bike: its body and rider lean into a turn, more with speed and
// steering. Only the drawn parts move; the physics body stays upright (the controller freezes
// its roll), so handling is untouched. The leaning parts are direct children of the bike's
// root; they roll about its forward axis through the root's origin (the ground line).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class MotorbikeController;

class MotorbikeLean : public Component {
public:
    std::vector<Weak<GameObject>> visuals;  // the parts that lean (body, rider)
    float maxLean = 35;                     // degrees at full steering and top speed
    float leanSpeed = 6;                    // 1/s towards the wanted lean
    float lean = 0;                         // current roll, degrees; positive leans right
    Weak<MotorbikeController> controller;   // found on the bike when not set

    void Awake() override;
    void LateUpdate() override;

    // The lean a steering input (-1 ... 1) asks for at a share of top speed (0 ... 1).
    static float wantedLean(float steer, float speedShare, float maxLean);

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    std::vector<Pose> rest_;  // each visual's local pose upright
};

}  // namespace pw
