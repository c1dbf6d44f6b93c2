#pragma once
// A pickup: the player vehicle drives through it, the tire vanishes and its effect shows.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class pickupscript : public Component {
public:
    Weak<GameObject> tire;
    Weak<GameObject> particle;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
