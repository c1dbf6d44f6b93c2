#pragma once
// A sign zone: each entry of the player vehicle toggles a text, shown first, hidden next.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class textActivate : public Component {
public:
    Weak<GameObject> text;
    bool activate = true;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pw
