/*
 * Turns player input into wheel torques for a truck with an automatic gearbox. FixedUpdate reads
 * the throttle axis as drive, brake or reverse according to how the truck is rolling, leaves that
 * in throttle, brake and currentGear, and calls drive, which works out gear, engine speed and
 * torque from them. Update only shows the result, as speed and as moving on-screen controls. Awake
 * has to find a Rigidbody or no physics step does anything, and the wheels get torque only while
 * engineOn is true.
 */
#include "platform/kits/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/RectTransform.h"

namespace pw {

PW_REGISTER(CarController) {
    using C = CarController;
    t.field("driveWheels", &C::driveWheels)
        .field("steerWheels", &C::steerWheels)
        .field("brakeWheels", &C::brakeWheels)
        .field("throttleAxis", &C::throttleAxis)
        .field("steerAxis", &C::steerAxis)
        .field("steeringWheelAxis", &C::steeringWheelAxis)
        .field("tiltAxis", &C::tiltAxis)
        .field("useAccelerometerForSteering", &C::useAccelerometerForSteering)
        .field("steeringWheelControl", &C::steeringWheelControl)
        .field("maxEngineTorque", &C::maxEngineTorque)
        .field("gearRatios", &C::gearRatios)
        .field("reverseRatio", &C::reverseRatio)
        .field("finalDrive", &C::finalDrive)
        .field("idleRPM", &C::idleRPM)
        .field("maxRPM", &C::maxRPM)
        .field("shiftUpRPM", &C::shiftUpRPM)
        .field("shiftDownRPM", &C::shiftDownRPM)
        .field("maxBrakeTorque", &C::maxBrakeTorque)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("highSpeedSteerAngle", &C::highSpeedSteerAngle)
        .field("steerSpeed", &C::steerSpeed)
        .field("reverseSpeed", &C::reverseSpeed)
        .field("topSpeed", &C::topSpeed)
        .field("gasPedal", &C::gasPedal)
        .field("brakePedal", &C::brakePedal)
        .field("steeringWheel", &C::steeringWheel)
        .field("pedalTravel", &C::pedalTravel)
        .field("steeringWheelTurn", &C::steeringWheelTurn)
        .field("engineOn", &C::engineOn)
        .field("currentGear", &C::currentGear)
        .field("engineRPM", &C::engineRPM)
        .field("speed", &C::speed)
        .field("throttle", &C::throttle)
        .field("brake", &C::brake)
        .field("steer", &C::steer)
        .field("pedalsReady", &C::pedalsReady)
        .field("brakePedalRestPosition", &C::brakePedalRestPosition)
        .field("gasPedalRestPosition", &C::gasPedalRestPosition)
        .op("UIKitControls", &C::UIKitControls)
        .op("StartEngine", &C::StartEngine)
        .op("StopEngine", &C::StopEngine);
}

namespace {
constexpr float kStandstill = 1.5f;   // km/h that still count as standing
constexpr float kRollingBrake = 150;  // N*m per wheel with no pedal pressed
constexpr float kRpmPerRadS = 60.0f / (2.0f * 3.14159265f);
}  // namespace

void CarController::Awake() {
    body_ = gameObject().getComponentInParent<Rigidbody>();
    // The constraints found at this moment are the ones FixedUpdate writes back each step, so a
    // later change made directly on the Rigidbody does not last.
    if (const Rigidbody* rb = body_.get()) constraints_ = rb->constraints;
}

Rigidbody* CarController::body() const {
    return body_.get();
}

float CarController::steerInput() const {
    // Tilt wins over the on-screen wheel when both flags are set, and the plain axis is used when
    // neither is.
    const std::string& axis = useAccelerometerForSteering ? tiltAxis
                              : steeringWheelControl      ? steeringWheelAxis
                                                          : steerAxis;
    return std::clamp(world()->input().getAxis(axis), -1.0f, 1.0f);
}

// Moves at most one gear per call: of 5 gears, gear 2 at 5600 rpm with upRPM 5500 becomes 3. The
// rpm falls with the ratio, say from 5500 to 3667 when that goes from 3 to 2, and downRPM has to
// lie below the new value or the next call shifts back down.
int32_t CarController::autoShift(int32_t gear, float rpm, float upRPM, float downRPM, int32_t count) {
    if (count <= 0) return 1;
    gear = std::clamp(gear, 1, count);
    if (rpm > upRPM && gear < count) return gear + 1;
    if (rpm < downRPM && gear > 1) return gear - 1;
    return gear;
}

// Blends evenly from fullLock at rest to highSpeedLock at atKmh and beyond: 35 and 10 degrees with
// atKmh 100 give 22.5 at 50 km/h, forward or backward. An atKmh of 0 or less gives highSpeedLock
// at every speed.
float CarController::steerLimit(float kmh, float fullLock, float highSpeedLock, float atKmh) {
    const float k = atKmh > 0 ? std::clamp(std::abs(kmh) / atKmh, 0.0f, 1.0f) : 1.0f;
    return fullLock + (highSpeedLock - fullLock) * k;
}

float CarController::driveWheelRpm() const {
    float sum = 0;
    int n = 0;
    for (const auto& w : driveWheels)
        if (const WheelCollider* wc = w.get()) {
            sum += wc->rpm();
            ++n;
        }
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

void CarController::FixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb) return;
    // A reset freezes the body to stop it; the truck takes its own constraints back every step.
    rb->constraints = constraints_;
    const float forwardKmh = glm::dot(rb->velocity(), transform().forward()) * kKmh;
    const float input = std::clamp(world()->input().getAxis(throttleAxis), -1.0f, 1.0f);
    // Pulling back while rolling forward is the brake pedal; from a standstill it is reverse.
    throttle = brake = 0;
    if (input > 0) {
        if (forwardKmh < -kStandstill)
            brake = input;
        else {
            throttle = input;
            if (currentGear < 0) currentGear = 1;
        }
    } else if (input < 0) {
        // An input of -0.6 at 20 km/h becomes brake 0.6; at 1 km/h it becomes throttle 0.6 with
        // currentGear -1. throttle stays positive in reverse too, because drive applies the sign.
        if (forwardKmh > kStandstill)
            brake = -input;
        else {
            throttle = -input;
            currentGear = -1;
        }
    }
    steer = steerInput();
    drive(forwardKmh);

    const float lock = steerLimit(forwardKmh, maxSteerAngle, highSpeedSteerAngle, steerSpeed);
    for (const auto& w : steerWheels)
        if (WheelCollider* wc = w.get()) wc->steerAngle = steer * lock;
}

void CarController::drive(float forwardKmh) {
    const bool reverse = currentGear < 0;
    const int32_t gears = static_cast<int32_t>(gearRatios.size());
    const float wheelRpm = std::abs(driveWheelRpm());
    float ratio = reverse     ? reverseRatio
                  : gears > 0 ? gearRatios[static_cast<size_t>(std::clamp(currentGear, 1, gears) - 1)]
                              : 1.0f;
    // autoShift returns a gear within the list, so the index below stays in range. The ratio has
    // to be read again, or the torque would still use the gear just left.
    if (!reverse && currentGear > 0) {
        currentGear = autoShift(currentGear, wheelRpm * ratio * finalDrive, shiftUpRPM, shiftDownRPM, gears);
        ratio = gears > 0 ? gearRatios[static_cast<size_t>(currentGear - 1)] : 1.0f;
    }
    // Engine speed follows from the wheels: 300 rpm x ratio 3 x final drive 4 is 3600, with
    // idleRPM as the floor.
    engineRPM = engineOn ? std::max(idleRPM, wheelRpm * ratio * finalDrive) : 0.0f;

    float perWheel = 0;
    const size_t driven = std::count_if(driveWheels.begin(), driveWheels.end(), [](const auto& w) { return bool(w); });
    const bool limited = reverse ? -forwardKmh >= reverseSpeed : forwardKmh >= topSpeed;
    // The gearing multiplies the engine torque, which the driven wheels then share: throttle 0.5 x
    // 400 N*m x 3 x 4 over 2 wheels is 1200 each. Checking driven guards the division. Reaching
    // maxRPM or the speed limit cuts the torque but does not brake.
    if (engineOn && throttle > 0 && driven > 0 && engineRPM < maxRPM && !limited)
        perWheel = throttle * maxEngineTorque * ratio * finalDrive / static_cast<float>(driven);
    if (reverse) perWheel = -perWheel;
    for (const auto& w : driveWheels)
        if (WheelCollider* wc = w.get()) wc->motorTorque = perWheel;
    // With the engine off the truck stands on its parking brake.
    const float brakeTorque = !engineOn      ? maxBrakeTorque
                              : brake > 0    ? brake * maxBrakeTorque
                              : throttle > 0 ? 0.0f
                                             : kRollingBrake;
    // The choice above goes in order: a stopped engine outranks the pedals, the brake outranks the
    // throttle, and the rolling brake is left for a truck with no pedal pressed.
    for (const auto& w : brakeWheels)
        if (WheelCollider* wc = w.get()) wc->brakeTorque = brakeTorque;
}

void CarController::Update() {
    if (Rigidbody* rb = body_.get()) speed = glm::dot(rb->velocity(), transform().forward()) * kKmh;
    showPedals();
}

namespace {
// On-screen controls sit on a RectTransform (screen units, y down); anything else on its transform.
Vec3 controlPosition(const GameObject& o) {
    if (const auto* r = o.getComponent<RectTransform>()) return {r->position.x, r->position.y, 0};
    return o.transform().localPosition();
}
// Has to pick the same space as controlPosition, because rest positions read there are written
// back here with an offset.
void placeControl(GameObject& o, const Vec3& p) {
    if (auto* r = o.getComponent<RectTransform>())
        r->position = {p.x, p.y};
    else
        o.transform().setLocalPosition(p);
}
}  // namespace

void CarController::UIKitControls() {
    // Wherever the pedals are now is taken as their rest, so this has to run while they are
    // released.
    if (GameObject* p = brakePedal.get()) brakePedalRestPosition = controlPosition(*p);
    if (GameObject* p = gasPedal.get()) gasPedalRestPosition = controlPosition(*p);
    pedalsReady = true;
    engineOn = true;
}

void CarController::showPedals() {
    if (!pedalsReady) return;
    const Vec3 down{0, pedalTravel, 0};  // screen y runs down
    // The offset starts from the stored rest position, not the current one, so repeated frames do
    // not add up. A pedalTravel of 20 with brake 0.5 moves the pedal 10 units.
    if (GameObject* p = brakePedal.get()) placeControl(*p, brakePedalRestPosition + down * brake);
    if (GameObject* p = gasPedal.get()) placeControl(*p, gasPedalRestPosition + down * throttle);
    if (GameObject* w = steeringWheel.get())
        w->transform().setLocalRotation(math::fromEuler({0, 0, -steer * steeringWheelTurn}));
}

}  // namespace pw
