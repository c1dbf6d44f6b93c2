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

    // The torque the driver was given when it started: what throttling code restores.
    float rememberedTorque() const { return rememberedTorque_; }
    const std::vector<Weak<GameObject>>& waypoints() const { return waypoints_; }
    int currentWaypoint() const { return current_; }
    // Reads the route container again (it is read once at start).
    void refreshRoute();

    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void findWheels();
    std::vector<Weak<GameObject>> waypoints_;
    std::vector<WheelCollider*> steer_, drive_, all_;
    Weak<Rigidbody> body_;
    float rememberedTorque_ = 600;
    int current_ = 0;
    bool routeRead_ = false;
};

}  // namespace pw
