#pragma once
// A trigger zone that makes the AI car brake and throttle back while anything is inside it.
// On leaving, the car gets back the engine torque its driver started with.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class BrakeZone : public Component {
public:
    Weak<GameObject> AICar;
    float brakingPower = 20;
    float enginePower = 20;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace pw
