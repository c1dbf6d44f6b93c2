#pragma once
// Turntable under a vehicle preview in the menu: a fixed turn per frame about its own up axis.
#include "platform/core/Component.h"

namespace pw {

class RotateVehicle : public Component {
public:
    static constexpr float kDegreesPerStep = 20.0f;  // times the physics step, per frame

    void Update() override;
};

}  // namespace pw
