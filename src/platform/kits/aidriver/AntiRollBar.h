#pragma once
// The AI car kit's anti-roll companion: pushes the two wheels of an axle toward the same
// suspension travel, so a cornering car leans less and rolls over less often.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class WheelCollider;

class AntiRollBar : public Component {
public:
    Weak<WheelCollider> wheelL;
    Weak<WheelCollider> wheelR;
    float antiRoll = 5000;  // N per unit of travel difference (0 extended ... 1 compressed)

    void FixedUpdate() override;
};

}  // namespace pw
