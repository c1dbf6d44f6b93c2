#pragma once
// Stop sensor of a car driven by the AI car driver: ten times a second it brakes the car while
// the player or another traffic car is ahead, and releases it again; a ram by the player shuts
// the driver and its anti-roll companion off for good.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class AICarDriver;
class AntiRollBar;

class carStopScript : public Component {
public:
    Weak<GameObject> raycastPoint;
    Weak<AICarDriver> VelocityScript;
    Weak<AntiRollBar> WheelRollScript;
    float temp = 0;
    int32_t layerGround = -1;
    int32_t layerTraffic = -1;

    static constexpr float kRayLength = 15;
    static constexpr float kBrake = 500;

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    void Sensor();
};

}  // namespace pw
