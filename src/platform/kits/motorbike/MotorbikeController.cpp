/*
 * Turns the rider's axes into wheel torques and dashboard figures. The physics step reads input
 * and the crash flag and sets motor, brakes and steering on the two wheels; the frame update
 * derives gear, revs and speed from the body's velocity. The gearbox is for show: its result never
 * feeds back into the torque.
 */
#include "platform/kits/motorbike/MotorbikeController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(BikeInputMode, {{"simple", 1}, {"tilt", 2}});

PW_REGISTER(MotorbikeController) {
    using M = MotorbikeController;
    t.field("inputMode", &M::inputMode)
        .field("throttleAxis", &M::throttleAxis)
        .field("steerAxis", &M::steerAxis)
        .field("tiltAxis", &M::tiltAxis)
        .field("frontWheel", &M::frontWheel)
        .field("rearWheel", &M::rearWheel)
        .field("maxMotorTorque", &M::maxMotorTorque)
        .field("maxBrakeTorque", &M::maxBrakeTorque)
        .field("reverseTorque", &M::reverseTorque)
        .field("maxSteerAngle", &M::maxSteerAngle)
        .field("highSpeedSteerAngle", &M::highSpeedSteerAngle)
        .field("topSpeed", &M::topSpeed)
        .field("boostTorque", &M::boostTorque)
        .field("boostTopSpeed", &M::boostTopSpeed)
        .field("gearUpSpeeds", &M::gearUpSpeeds)
        .field("idleRpm", &M::idleRpm)
        .field("maxRpm", &M::maxRpm)
        .field("boostPrefKey", &M::boostPrefKey)
        .field("currentGear", &M::currentGear)
        .field("speed", &M::speed)
        .field("motorRPM", &M::motorRPM)
        .field("shiftPower", &M::shiftPower)
        .field("crash", &M::crash)
        .field("boosting", &M::boosting)
        .field("grounded", &M::grounded);
}

namespace {
constexpr RigidbodyConstraints kUpright = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
constexpr float kRollingBrake = 40;      // N*m with the throttle released
constexpr float kReverseShare = 0.2f;    // backing up tops out at this share of topSpeed
// Keeps small jitters around a standstill from being taken for a direction of travel.
constexpr float kDirectionSlack = 0.5f;  // units per second that still count as standing
}  // namespace

void MotorbikeController::Awake() {
    body_ = gameObject().getComponentInParent<Rigidbody>();
    applyConstraints();
}

Rigidbody* MotorbikeController::body() const {
    return body_.get();
}

float MotorbikeController::throttleInput() const {
    return std::clamp(world()->input().getAxis(throttleAxis), -1.0f, 1.0f);
}

// Clamped to -1 ... 1, so the steering angle can't pass the limit worked out for the speed.
float MotorbikeController::steerInput() const {
    const std::string& axis = inputMode == BikeInputMode::tilt ? tiltAxis : steerAxis;
    return std::clamp(world()->input().getAxis(axis), -1.0f, 1.0f);
}

// Replaces the whole set instead of adding to it, which is what lifts a freeze set elsewhere.
// Turning about Y stays free so the bike can steer.
void MotorbikeController::applyConstraints() {
    if (Rigidbody* rb = body_.get()) rb->constraints = kUpright;
}

void MotorbikeController::FixedUpdate() {
    applyConstraints();
    Rigidbody* rb = body_.get();
    WheelCollider* front = frontWheel.get();
    WheelCollider* rear = rearWheel.get();
    if (!rb || !front || !rear) return;

    const float forwardSpeed = glm::dot(rb->velocity(), transform().forward());
    const float planarSpeed = std::abs(forwardSpeed);
    const bool boost = !crash && world()->input().getKey(Key::LeftShift);
    // A crash overrides the rider: no throttle, no boost, full brakes and straight steering.
    const float throttle = crash ? 0.0f : throttleInput();
    float motor = 0, brake = kRollingBrake;
    if (crash) {
        brake = maxBrakeTorque;
    } else if (throttle > 0) {
        const float limit = boost ? boostTopSpeed : topSpeed;
        // Gas while still rolling backwards brakes first, in proportion to the throttle; the motor
        // takes over once the bike is slower than the slack.
        if (forwardSpeed < -kDirectionSlack)
            brake = maxBrakeTorque * throttle;
        else {
            brake = 0;
            // At full throttle the defaults give 600, or 600 * 1.6 = 960 with boost. At the limit
            // the motor cuts out but no brake is applied.
            if (forwardSpeed < limit) motor = throttle * maxMotorTorque * (boost ? boostTorque : 1.0f);
        }
    } else if (throttle < 0) {
        if (forwardSpeed > kDirectionSlack)
            brake = maxBrakeTorque * -throttle;
        else {
            brake = 0;
            // The throttle is negative here, so the torque is too and pushes backwards. With
            // topSpeed 30 it stops at 30 * 0.2 = 6 units per second.
            if (-forwardSpeed < topSpeed * kReverseShare) motor = throttle * reverseTorque;
        }
    }
    // Both wheels get their values on each pass through here, zeros included, so no torque lingers
    // from an earlier step.
    rear->motorTorque = motor;
    rear->brakeTorque = brake;
    front->motorTorque = 0;
    front->brakeTorque = brake;

    const float atSpeed = topSpeed > 0 ? std::clamp(planarSpeed / topSpeed, 0.0f, 1.0f) : 1.0f;
    // Narrows the lock linearly with speed. At 15 of 30 units per second the defaults give 30 + (8
    // - 30) * 0.5 = 19 degrees. Beyond topSpeed, or with topSpeed at 0, the high-speed lock
    // applies.
    const float steerLimit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * atSpeed;
    front->steerAngle = crash ? 0.0f : steerInput() * steerLimit;
}

void MotorbikeController::Update() {
    // Only a copy for others to read; the physics step checks the key itself.
    boosting = !crash && world()->input().getKey(Key::LeftShift);
    if (!boostPrefKey.empty()) world()->prefs().setInt(boostPrefKey, boosting ? 1 : 0);
    publish();
}

void MotorbikeController::publish() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    const Vec3 v = rb->velocity();
    // Counts sideways and vertical motion too, so a falling bike shows speed. 10 units per second
    // read as 27.
    speed = glm::length(v) * kSpeedFactor;
    const bool backwards = glm::dot(v, transform().forward()) < -kDirectionSlack;
    const Gearbox box = shift(gearUpSpeeds, speed, backwards, idleRpm, maxRpm);
    currentGear = box.gear;
    motorRPM = box.rpm;
    shiftPower = box.shiftPower;
    const WheelCollider* front = frontWheel.get();
    const WheelCollider* rear = rearWheel.get();
    grounded = front && rear && front->isGrounded() && rear->isGrounded();
}

// Finds the band the figure lies in and how far through it the bike is. With the default
// thresholds 67.5 lies in gear 3, from 55 to 80: the fraction is 0.5, the revs 900 + 4100 * 0.5 =
// 2950 and shiftPower 50. A figure equal to a threshold is already in the next gear. Backwards,
// the first gear's band is used.
MotorbikeController::Gearbox MotorbikeController::shift(const std::vector<float>& upSpeeds, float speedFigure,
                                                        bool backwards, float idle, float top) {
    const float s = std::max(speedFigure, 0.0f);
    // Each gear's band of speed figures; the top gear is as wide as the one below it.
    float low = 0, high = upSpeeds.empty() ? 100.0f : upSpeeds.front();
    int32_t gear = 1;
    if (!backwards) {
        size_t i = 0;
        while (i < upSpeeds.size() && s >= upSpeeds[i]) ++i;
        gear = static_cast<int32_t>(i) + 1;
        // Past the last threshold the band copies the width below it: 130 + (130 - 105) = 155. The
        // width is at least 1, so equal thresholds can't make it empty.
        if (i > 0) low = upSpeeds[i - 1];
        if (i < upSpeeds.size())
            high = upSpeeds[i];
        else
            high = low + std::max(low - (i > 1 ? upSpeeds[i - 2] : 0.0f), 1.0f);
    }
    // Beyond the top band the fraction holds at 1, so the revs stop at the top value.
    const float fraction = std::clamp(high > low ? (s - low) / (high - low) : 1.0f, 0.0f, 1.0f);
    return {backwards ? -1 : gear, idle + (top - idle) * fraction, fraction * 100.0f};
}

}  // namespace pw
