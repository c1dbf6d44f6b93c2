#pragma once
// A nitro pick-up marker: shown when the level starts, hidden once the player drives through.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class NosScript : public Component {
public:
    Weak<GameObject> NOSobject;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
