#pragma once
// Spins four wheel meshes for show: each frame their local rotation is (t x WheelSpeed, 0, 0)
// with t the time at the start of the physics step, whatever the car does.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class wheelMove : public Component {
public:
    std::vector<Weak<GameObject>> Wheels;  // the first four are turned
    float WheelSpeed = 0;                  // degrees per second

    void Update() override;
};

}  // namespace pw
