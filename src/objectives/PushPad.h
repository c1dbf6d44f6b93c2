#pragma once
// A push pad: while the player vehicle stays on it the pad drives it forward with a steady
// force, for the first `timer` seconds (2.5) of each stay; leaving the pad winds it up again.
// The force goes to the vehicle found by tag 1 s after the pad starts, not to what entered.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class PushPad : public Component {
public:
    Weak<GameObject> Car;
    int32_t speed = 0;    // force in newtons along the vehicle's forward
    float timer = 2.5f;   // push left in this stay, seconds

    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void FindCar();
};

}  // namespace pw
