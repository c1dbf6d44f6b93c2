#pragma once
// A zone that switches a hidden particle effect on when the player vehicle drives in.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class particlesystemonscript : public Component {
public:
    Weak<GameObject> particles;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
