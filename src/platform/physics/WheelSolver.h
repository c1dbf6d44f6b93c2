#pragma once
// Internal: the wheels of one body, each step. Before the step each wheel casts a ray down its
// suspension (Bullet's ray test, past its own body and triggers) and pushes the body with the
// spring-damper force along its up axis, with drive and brake along the wheel and grip across
// it, both capped by friction times the load. After the step a grounded wheel rolls with the
// ground: its rotation speed is the contact's forward speed over the radius.
#include "platform/physics/PhysicsScene.h"

namespace pw {

class WheelSolver {
public:
    static void beforeStep(PhysicsScene& scene, BodyRecord& body, float dt);
    static void afterStep(PhysicsScene& scene, BodyRecord& body, float dt);
};

}  // namespace pw
