#include "vehicle/PlayerCar.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(PlayerCar) {
    using P = PlayerCar;
    t.field("FrontLeftWheel", &P::FrontLeftWheel)
        .field("FrontRightWheel", &P::FrontRightWheel)
        .field("GearRatio", &P::GearRatio)
        .minEntries(1)
        .field("CurrentGear", &P::CurrentGear)
        .field("EngineTorque", &P::EngineTorque)
        .field("MaxEngineRPM", &P::MaxEngineRPM)
        .field("MinEngineRPM", &P::MinEngineRPM)
        .field("EngineRPM", &P::EngineRPM)
        .field("BrakeTorque", &P::BrakeTorque)
        .op("ShiftGears", &P::ShiftGears);
}

void PlayerCar::Start() {
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    body_ = body;
    if (body) {
        body->setCenterOfMass(body->centerOfMass() + kCenterOfMassShift);
        constraints_ = static_cast<int32_t>(body->constraints);
    }
}

float PlayerCar::ratio() const {
    // A car built in code may still lack ratios or point past them; it then runs in direct drive
    // rather than reading outside the list.
    if (GearRatio.empty()) return 1;
    return GearRatio[static_cast<size_t>(
        std::clamp<int32_t>(CurrentGear, 0, static_cast<int32_t>(GearRatio.size()) - 1))];
}

int32_t PlayerCar::shiftedGear(std::span<const float> ratios, int32_t gear, float engineRpm, float wheelRpm,
                               float maxRpm, float minRpm) {
    const auto n = static_cast<int32_t>(ratios.size());
    // Both tests read the same engine rpm; the upshift takes the lowest gear under the
    // maximum, the downshift the highest gear above the minimum.
    if (engineRpm >= maxRpm)
        for (int32_t i = 0; i < n; ++i)
            if (wheelRpm * ratios[static_cast<size_t>(i)] < maxRpm) {
                gear = i;
                break;
            }
    if (engineRpm <= minRpm)
        for (int32_t j = n - 1; j >= 0; --j)
            if (wheelRpm * ratios[static_cast<size_t>(j)] > minRpm) {
                gear = j;
                break;
            }
    return gear;
}

float PlayerCar::enginePitch(float engineRpm, float maxRpm) {
    return std::min(std::abs(engineRpm / maxRpm) + 1, kMaxPitch);
}

float PlayerCar::brakeShare(float throttle, float forwardSpeed) {
    if (!std::isfinite(throttle) || !std::isfinite(forwardSpeed)) return 0;
    if (std::abs(forwardSpeed) < kStandstill) return std::abs(throttle) < kNoInput ? 1.0f : 0.0f;
    const bool against = forwardSpeed > 0 ? throttle < 0 : throttle > 0;
    return against ? std::min(std::abs(throttle), 1.0f) : 0.0f;
}

void PlayerCar::ShiftGears() {
    const WheelCollider* left = FrontLeftWheel.get();
    CurrentGear = shiftedGear(GearRatio, CurrentGear, EngineRPM, left ? left->rpm() : 0.0f, MaxEngineRPM, MinEngineRPM);
}

void PlayerCar::Update() {
    WheelCollider* left = FrontLeftWheel.get();
    WheelCollider* right = FrontRightWheel.get();
    const float wheels = ((left ? left->rpm() : 0.0f) + (right ? right->rpm() : 0.0f)) * 0.5f;
    EngineRPM = wheels * ratio();
    ShiftGears();
    if (auto* sound = gameObject().getComponent<AudioSource>()) sound->pitch = enginePitch(EngineRPM, MaxEngineRPM);

    const Input& in = world()->input();
    const float throttle = in.getAxis("Vertical");
    const Rigidbody* body = body_.get();
    const float forward = body ? glm::dot(body->velocity(), transform().forward()) : 0.0f;
    const float brake = brakeShare(throttle, forward);
    // While braking the engine gives nothing: the pedal is either gas or brake.
    const float torque = brake > 0 ? 0.0f : EngineTorque / ratio() * throttle;
    const float steer = in.getAxis("Horizontal") * kSteerLock;
    for (WheelCollider* w : {left, right})
        if (w) {
            w->motorTorque = torque;
            w->brakeTorque = brake * std::max(BrakeTorque, 0.0f);
            w->steerAngle = steer;
        }
}

void PlayerCar::FixedUpdate() {
    // A reset freezes the whole body; the car takes its own constraints back at the next step.
    if (Rigidbody* body = body_.get()) body->constraints = static_cast<RigidbodyConstraints>(constraints_);
}

}  // namespace pw
