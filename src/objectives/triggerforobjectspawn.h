#pragma once
// A zone that shows hidden objects (the spheres) when the player vehicle drives in.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class triggerforobjectspawn : public Component {
public:
    Weak<GameObject> spheres;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
