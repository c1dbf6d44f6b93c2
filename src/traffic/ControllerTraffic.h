#pragma once
// Four-phase junction signal: back, left, forward and right open in turn, 10 s each. Each
// phase switches scene objects (lights, barriers); it talks to no car.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class ControllerTraffic : public Component {
public:
    std::vector<Weak<GameObject>> back_Enabled, back_Disabled;
    std::vector<Weak<GameObject>> right_Enabled, right_Disabled;
    std::vector<Weak<GameObject>> left_Enabled, left_Disabled;
    std::vector<Weak<GameObject>> forward_Enabled, forward_Disabled;

    void Start() override;

    void OpenBack();
    void OpenLeft();
    void OpenForward();
    void OpenRight();
};

}  // namespace pw
