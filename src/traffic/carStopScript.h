#pragma once
// Stop sensor of a car driven by the AI car driver: ten times a second it brakes the car while
// the player or another traffic car is ahead (rays across its width, straight ahead, along the
// path the driver is about to take and along its route), and releases it again; a ram by the
// player shuts the driver and its anti-roll companions off for good. At speed the sensor looks
// as far as the car needs to pull up, never less than kRayLength.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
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
    static constexpr float kFlankMargin = 0.1f;  // how far beyond the body's sides the outer rays run
    static constexpr float kRaySpacing = 0.4f;  // at most this apart: a bike is 0.5 m wide

    // How far ahead the sensor looks at this speed (m/s): the stopping distance under kBrake,
    // the ground covered between two tests and a car's length to spare, at least kRayLength.
    float sensorRange(float speed) const;

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;

    void Sensor();

private:
    // Something to stop for within length along dir, on rays across the car's width.
    bool seesAlong(const Vec3& from, const Vec3& dir, float length);
    // The same along the driver's route, from its next point on, as far as range.
    bool seesOnRoute(const Vec3& from, float range);
    // The same along the path the driver is about to take the sensor on, as far as range; the
    // stretch straight ahead (level, a unit vector) is left out.
    bool seesOnPath(const Transform& sensor, const Vec3& level, float range, float speed);

    float halfWidth_ = 0;  // the outer rays' offset from the middle; 0 (one ray) without a box
    bool holding_ = false;  // braking the car for what is ahead
    float braking_ = 0;  // m/s^2 that kBrake gives this car; 0 until its body and wheels are known
};

}  // namespace pw
