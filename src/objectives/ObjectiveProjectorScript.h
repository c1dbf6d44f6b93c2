#pragma once
// The pulsing ground marker under the objective: grows for a second, shrinks for the next.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class ObjectiveProjectorScript : public Component {
public:
    Weak<GameObject> objectiveTransform;
    bool up = true;       // growing
    float counter = 150;  // current width (local scale)

    static constexpr float kStep = 2.0f;  // width change per physics step
    static constexpr float kFlipInterval = 1.0f;
    static constexpr float kThickness = 0.01f;

    void Start() override;
    void FixedUpdate() override;

    void changeSize();
};

}  // namespace pw
