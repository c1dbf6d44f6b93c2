/*
 * Builds a complete motorbike on flat ground and offers short ways to run it and measure it. The
 * constructor creates the ground, then the bike with its body, hull, wheels and controller, and
 * activates the bike last. A test then sets controls on the world or controller, calls run, and
 * reads speed, yaw or tilt. The pointers refer to objects living in the rig's world, so they are
 * good only as long as the rig is.
 */
#pragma once
// A motorbike built in code on a flat ground box, with the real Bullet world underneath.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace pw::test {

struct MotorbikeRig {
    static constexpr float kFrame = 1.0f / 60.0f;
    World world;
    GameObject* bike = nullptr;
    Rigidbody* body = nullptr;
    MotorbikeController* controller = nullptr;
    WheelCollider *front = nullptr, *rear = nullptr;

    explicit MotorbikeRig(const Vec3& at = {0, 0.3f, 0}, float yaw = 0) {
        GameObject& ground = world.createObject("Ground");
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
        // The box is 1 thick and centred at -0.5, which puts its top at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});

        // Left unbuilt until everything below is filled in, so no component wakes with a wheel or
        // setting missing.
        bike = &world.createUnbuilt("Bike");
        bike->transform().setPositionAndRotation(at, math::fromEuler({0, yaw, 0}));
        body = &bike->addComponent<Rigidbody>();
        body->mass = 220;
        body->angularDrag = 1.5f;
        auto& hull = bike->addComponent<BoxCollider>();
        hull.center = {0, 0.75f, 0};
        hull.size = {0.5f, 0.5f, 1.8f};
        front = wheel("FrontWheel", 0.75f);
        rear = wheel("RearWheel", -0.75f);
        controller = &bike->addComponent<MotorbikeController>();
        controller->frontWheel = front;
        controller->rearWheel = rear;
        controller->maxMotorTorque = 600;
        controller->topSpeed = 30;
        controller->gearUpSpeeds = {25, 45, 65, 85};
        world.activateTree(*bike);
    }
    // Parents the wheel to the bike, so bike must be set before this is called. The wheel stays
    // unbuilt and comes alive with the bike's tree.
    WheelCollider* wheel(const char* name, float z) {
        GameObject& w = world.createUnbuilt(name, bike);
        w.transform().setLocalPosition({0, 0.35f, z});
        auto& c = w.addComponent<WheelCollider>();
        c.radius = 0.33f;
        c.suspensionDistance = 0.2f;
        c.spring = 20000;
        c.damper = 2000;
        return &c;
    }
    void run(float seconds) {
        // Rounds to the nearest whole frame, since the float division can land just under one: 0.5
        // s gives 30 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.step(kFrame);
    }
    // Signed: negative when rolling backwards, and sideways sliding adds nothing.
    float forwardSpeed() const { return glm::dot(body->velocity(), bike->transform().forward()); }
    float yaw() const { return bike->transform().eulerAngles().y; }
    // Roll and pitch away from level, degrees (0 when upright).
    float tilt() const { return math::angle(bike->transform().up(), math::kUp); }
};

}  // namespace pw::test
