#pragma once
// Tilt steering: while this control is shown (the tilt scheme) the device's sideways tilt
// feeds `axis` ("Tilt", which the motorbike reads in its tilt mode), scaled by `sensitivity`,
// with a small dead zone so a phone held nearly level rides straight.
#include <string>

#include "platform/core/Component.h"

namespace pw {

class TouchTilt : public Component {
public:
    std::string axis = "Tilt";
    float sensitivity = 1;
    float deadZone = 0.05f;

    void Update() override;
    void OnDisable() override;
};

}  // namespace pw
