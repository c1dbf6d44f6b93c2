#pragma once
// Keeps only the traffic near the player running: once a second each car under AICarPerent
// within `distance` of the player gets its Traffic component switched on, and its "AI" child too
// unless the car stands halted by its look-ahead; every other car gets them switched off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Traffic;

class Load : public Component {
public:
    std::vector<Weak<GameObject>> AICar;
    Weak<GameObject> AICarPerent;
    float distance = 0;
    Weak<GameObject> target;

    void Start() override;

    void getTarget();
    void Optimizer();
    // What a pass does to a car's body as the car goes out of range (see Load.cpp).
    static void settle(GameObject& car);

private:
    // Each car's "AI" child and Traffic as last found, kept while they still belong to it.
    struct Parts {
        const GameObject* car = nullptr;
        Weak<GameObject> ai;
        Weak<Traffic> traffic;
    };
    Parts& partsOf(size_t index, GameObject& car);
    std::vector<Parts> parts_;
};

}  // namespace pw
