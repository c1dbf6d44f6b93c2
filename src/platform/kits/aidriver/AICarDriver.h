#pragma once
// The AI car kit's driver: steers, accelerates and brakes a car on wheel colliders along a route.
// The route is every object below `waypointContainer` (the container itself excluded), in
// hierarchy order. Engine torque and brake power are read every physics step, so other
// components may write them at any time. A disabled driver lets go of the wheels.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Rigidbody;
class WheelCollider;

class AICarDriver : public Component {
public:
    Weak<GameObject> waypointContainer;
    std::vector<Weak<WheelCollider>> steerWheels;  // none given: the wheels ahead of the body's centre
    std::vector<Weak<WheelCollider>> driveWheels;  // none given: every wheel below the car
    float engineTorque = 600;  // N*m on each drive wheel
    float brakePower = 0;      // N*m on every wheel
    float maxSteerAngle = 35;
    float maxSpeed = 14;        // m/s
    float cornerSpeed = 6;      // m/s when the next waypoint is at the full steer angle
    float waypointRadius = 5;   // a waypoint this close (horizontally) is passed
    bool loop = true;

    static constexpr float kCornerBrake = 800;  // N*m on every wheel while too fast for the bend

    // The torque the driver was given when it started: what throttling code restores.
    float rememberedTorque() const { return rememberedTorque_; }
    const std::vector<Weak<GameObject>>& waypoints() const { return waypoints_; }
    int currentWaypoint() const { return current_; }
    // Reads the route container again (it is read once at start).
    void refreshRoute();

    // Where this driver will take the car's middle over the next `length` metres, steering as it
    // does each step (toward its point, passing it within waypointRadius, the steer clamped) and
    // setting its pace as it does (from `speed`, m/s, now; engine torque as remembered, no brake
    // but its own for the bends), turning no tighter than its tyres' sideways grip holds: a point
    // every `step` metres from where the car stands, level, with the heading there. Round a bend
    // the car runs well inside the line of its points. Ends early where an open route ends; with
    // no route, straight ahead.
    struct PathPoint {
        Vec3 position;
        Vec3 forward;
    };
    std::vector<PathPoint> pathAhead(float length, float step, float speed) const;

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    // From `at`, a target (waypoint `current`) within waypointRadius is passed: current moves to
    // the next point, or round to the first on a loop. False at an open route's last point.
    bool passNear(const GameObject& target, const Vec3& at, int& current) const;
    void findWheels();
    std::vector<Weak<GameObject>> waypoints_;
    std::vector<WheelCollider*> steer_, drive_, all_;
    Weak<Rigidbody> body_;
    float rememberedTorque_ = 600;
    int current_ = 0;
    bool routeRead_ = false;
    float wheelbase_ = 2.5f;  // between the steer wheels and the others, along the car
    float grip_ = 1.0f;       // the steer wheels' least sideways friction
};

}  // namespace pw
