#pragma once
// A zone that switches a rain object on (rainOn) or off when the player vehicle drives in.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class RainTrigger : public Component {
public:
    Weak<GameObject> rainTrigger;
    bool rainOn = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
