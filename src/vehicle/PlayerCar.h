#pragma once
// The player car's drivetrain on two front wheel colliders: engine rpm from the front wheels
// and the engaged gear, an automatic box that may skip gears, front-wheel torque and +-10
// degree steering from the "Vertical" and "Horizontal" axes, and an engine sound whose pitch
// rises with rpm. GearRatio must hold at least one ratio (a content rule of the loader).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Rigidbody;
class WheelCollider;

class PlayerCar : public Component {
public:
    Weak<WheelCollider> FrontLeftWheel, FrontRightWheel;
    std::vector<float> GearRatio;
    int32_t CurrentGear = 0;
    float EngineTorque = 230;
    float MaxEngineRPM = 3000;
    float MinEngineRPM = 1000;
    float EngineRPM = 0;

    static constexpr Vec3 kCenterOfMassShift{0, -1, 0.25f};  // body axes: down and forward
    static constexpr float kSteerLock = 10;                  // degrees at full input
    static constexpr float kMaxPitch = 2;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ShiftGears();

    // The box's choice for an engine rpm and the front-left wheel's rpm; gear as it was when
    // neither test finds a gear.
    static int32_t shiftedGear(std::span<const float> ratios, int32_t gear, float engineRpm, float wheelRpm,
                               float maxRpm, float minRpm);
    static float enginePitch(float engineRpm, float maxRpm);

private:
    float ratio() const;
    Weak<Rigidbody> body_;
    int32_t constraints_ = 0;  // the body's own, put back after a reset's freeze
};

}  // namespace pw
