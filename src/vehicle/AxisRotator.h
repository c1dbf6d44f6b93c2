#pragma once
// Spins its object about its own axes: Axis degrees per second about x, y and z, times smooth.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class AxisRotator : public Component {
public:
    Vec3 Axis{0, 0, 0};
    float smooth = 1;

    void Update() override;
};

}  // namespace pw
