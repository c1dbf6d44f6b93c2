#pragma once
// The player car's drivetrain on two front wheel colliders: engine rpm from the front wheels
// and the engaged gear, an automatic box that may skip gears, front-wheel torque and +-10
// degree steering from the "Vertical" and "Horizontal" axes, and an engine sound whose pitch
// rises with rpm. GearRatio must hold at least one ratio (a content rule of the loader).
// A parking game needs a car that stops and stays: input against the way the car rolls brakes
// the front wheels instead of driving them (reverse only from a standstill), and with no input
// a car that has all but stopped is held by the same brake.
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
    float BrakeTorque = 2500;  // N*m on each front wheel at full brake, and to hold at rest

    static constexpr float kStandstill = 0.5f;  // m/s below which the car counts as stopped
    static constexpr float kNoInput = 0.05f;    // throttle this small is a foot off the pedal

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
    // Brake share (0 ... 1) for the throttle input at a speed along the car (m/s, + forward):
    // input against the motion brakes; none at a standstill holds.
    static float brakeShare(float throttle, float forwardSpeed);

private:
    float ratio() const;
    Weak<Rigidbody> body_;
    int32_t constraints_ = 0;  // the body's own, put back after a reset's freeze
};

}  // namespace pw
