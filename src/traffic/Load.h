#pragma once
// Keeps only the traffic near the player running: once a second each car under AICarPerent
// within `distance` of the player gets its Traffic component switched on, and its "AI" child too
// unless the car stands halted by its look-ahead; every other car gets them switched off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Load : public Component {
public:
    std::vector<Weak<GameObject>> AICar;
    Weak<GameObject> AICarPerent;
    float distance = 0;
    Weak<GameObject> target;

    void Start() override;

    void getTarget();
    void Optimizer();
};

}  // namespace pw
