#pragma once
// The motorbike kit's vehicle controller: drives a Rigidbody on two WheelColliders from the
// "Vertical" axis and a steering axis, shifts an automatic gearbox, and publishes what the
// dashboard shows. It keeps the bike upright by freezing roll and pitch every physics step
// (so a reset that freezes the body lasts one step only).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Rigidbody;
class WheelCollider;

enum class BikeInputMode : int32_t { simple = 1, tilt = 2 };

class MotorbikeController : public Component {
public:
    // ---- set on the template
    BikeInputMode inputMode = BikeInputMode::simple;
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";  // read in simple mode
    std::string tiltAxis = "Tilt";         // read in tilt mode
    Weak<WheelCollider> frontWheel, rearWheel;
    float maxMotorTorque = 600;     // N*m on the rear wheel at full throttle
    float maxBrakeTorque = 1500;    // N*m on both wheels
    float reverseTorque = 200;      // N*m when backing up
    float maxSteerAngle = 30;       // degrees at a standstill
    float highSpeedSteerAngle = 8;  // degrees at topSpeed
    float topSpeed = 30;            // units per second; the motor gives nothing beyond it
    float boostTorque = 1.6f;       // torque factor while the boost is engaged
    float boostTopSpeed = 40;       // units per second while boosting
    // Speed figure at which each gear hands over to the next; one more gear runs to the top.
    std::vector<float> gearUpSpeeds{30, 55, 80, 105, 130};
    float idleRpm = 900, maxRpm = 5000;
    // Preference key written every frame with 1 while the boost is engaged, else 0; the game
    // names it. Empty writes nothing.
    std::string boostPrefKey;

    // ---- published every step; crash is also set and cleared by others
    int32_t currentGear = 1;  // > 0 forward gears, -1 while rolling backwards
    float speed = 0;          // body speed in units per second x kSpeedFactor
    float motorRPM = 0;
    float shiftPower = 0;  // 0 ... 100: how far the current gear has run towards its shift
    bool crash = false;    // while set the motor is cut and the brakes are on
    bool boosting = false;
    bool grounded = false;  // both wheels on the ground

    static constexpr float kSpeedFactor = 2.7f;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    Rigidbody* body() const;
    float steerInput() const;
    float throttleInput() const;

    // The gearbox, on the speed figure: gear 1 ... n forward, -1 backwards.
    struct Gearbox {
        int32_t gear;
        float rpm;
        float shiftPower;
    };
    static Gearbox shift(const std::vector<float>& upSpeeds, float speedFigure, bool backwards, float idleRpm,
                         float maxRpm);

private:
    void applyConstraints();
    void publish();
    Weak<Rigidbody> body_;
};

}  // namespace pw
