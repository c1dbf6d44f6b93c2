#pragma once
// A tutorial hint zone along the road: hides its panel when it starts, shows it when the
// player vehicle drives in, and removes its own object 5 s later (a panel inside the zone's
// object goes with it; one outside stays shown).
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class triggerenterscriptfortutorial : public Component {
public:
    Weak<GameObject> panel;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool leaving_ = false;  // removal asked for; a second entry changes nothing more
};

}  // namespace pw
