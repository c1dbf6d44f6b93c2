#pragma once
// The car kit's vehicle controller for a truck on WheelColliders: an engine with an automatic
// gearbox, brakes, and steering from one of three sources (buttons, the on-screen steering
// wheel, tilt). The kit's on-screen pedals (gas, brake, steering wheel) show what the driver
// does; UIKitControls readies them and starts the engine, so the truck only drives once the
// game has handed the player the controls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/physics/Rigidbody.h"

namespace pw {

class Rigidbody;
class WheelCollider;

class CarController : public Component {
public:
    // ---- set on the template
    std::vector<Weak<WheelCollider>> driveWheels;  // take the engine's torque
    std::vector<Weak<WheelCollider>> steerWheels;  // turn with the steering
    std::vector<Weak<WheelCollider>> brakeWheels;  // take the brakes
    std::string throttleAxis = "Vertical";         // > 0 gas, < 0 brake, then reverse from a standstill
    std::string steerAxis = "Horizontal";          // the steering buttons
    std::string steeringWheelAxis = "Horizontal";  // the on-screen steering wheel
    std::string tiltAxis = "Tilt";                 // the accelerometer
    bool useAccelerometerForSteering = false;
    bool steeringWheelControl = false;
    float maxEngineTorque = 900;  // N*m at the crank
    std::vector<float> gearRatios{5.0f, 3.2f, 2.1f, 1.4f, 1.0f};
    float reverseRatio = 4.5f;
    float finalDrive = 4.0f;
    float idleRPM = 700, maxRPM = 2600, shiftUpRPM = 2200, shiftDownRPM = 1100;
    float maxBrakeTorque = 6000;  // N*m per braked wheel
    float maxSteerAngle = 35;     // degrees at a standstill
    float highSpeedSteerAngle = 10;
    float steerSpeed = 80;    // km/h at which the lock has narrowed to highSpeedSteerAngle
    float reverseSpeed = 15;  // km/h; reverse gives nothing beyond it
    float topSpeed = 90;      // km/h; the engine gives nothing beyond it
    // The kit's pedals and steering wheel (on-screen controls), any of them may be left unset.
    Weak<GameObject> gasPedal, brakePedal, steeringWheel;
    float pedalTravel = 12;         // how far a pedal sinks when fully pressed (screen units)
    float steeringWheelTurn = 270;  // degrees the steering wheel shows at full lock
    bool engineOn = false;

    // ---- published every step
    int32_t currentGear = 1;  // 1 ... n forward, -1 reverse
    float engineRPM = 0;
    float speed = 0;                           // km/h along the truck's forward axis (negative backing up)
    float throttle = 0, brake = 0, steer = 0;  // what the driver asks, 0 ... 1 (steer -1 ... 1)
    bool pedalsReady = false;
    Vec3 brakePedalRestPosition{0, 0, 0};  // recorded by UIKitControls
    Vec3 gasPedalRestPosition{0, 0, 0};

    static constexpr float kKmh = 3.6f;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // Readies the on-screen pedals (records the brake pedal's rest position) and starts the engine.
    void UIKitControls();
    void StartEngine() { engineOn = true; }
    void StopEngine() { engineOn = false; }

    Rigidbody* body() const;
    float steerInput() const;

    // Gear after one shift decision at this engine speed (1 ... count).
    static int32_t autoShift(int32_t gear, float rpm, float upRPM, float downRPM, int32_t count);
    // Steering lock at a speed: the full lock at a standstill narrowing to the high-speed lock.
    static float steerLimit(float kmh, float fullLock, float highSpeedLock, float atKmh);

private:
    float driveWheelRpm() const;
    void drive(float forwardKmh);
    void showPedals();
    Weak<Rigidbody> body_;
    RigidbodyConstraints constraints_{};  // the body's own, as the template set them
};

}  // namespace pw
