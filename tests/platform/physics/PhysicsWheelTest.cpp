// Wheel colliders on a 1200 kg box car: suspension load, drive, rpm, brakes, steering.
#include <array>
#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"

namespace pw::test {
namespace {

constexpr float kMass = 1200, kRadius = 0.35f, kSpring = 35000, kTravel = 0.3f;

class PhysicsWheel : public PhysicsTest {
protected:
    void SetUp() override {
        ground(500);
        car = &object("Car", {0, 1, 0});
        boxObject("Shell", {0, 0, 0}, {1.8f, 0.6f, 4}, false, car);
        rb = &body(*car, kMass);
        const std::array<Vec3, 4> corners{Vec3(-0.8f, -0.3f, 1.4f), Vec3(0.8f, -0.3f, 1.4f), Vec3(-0.8f, -0.3f, -1.4f),
                                          Vec3(0.8f, -0.3f, -1.4f)};
        for (size_t i = 0; i < corners.size(); ++i) {
            GameObject& w = object("Wheel" + std::to_string(i), corners[i], car);
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = kRadius;
            wc.suspensionDistance = kTravel;
            wc.spring = kSpring;
            wheels[i] = &wc;
        }
        steps(150);  // settle
    }
    float forwardSpeed() const { return glm::dot(rb->velocity(), car->transform().forward()); }
    void torque(float motor, float brake = 0) {
        for (WheelCollider* w : wheels) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
    }
    GameObject* car = nullptr;
    Rigidbody* rb = nullptr;
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(PhysicsWheel, SuspensionCarriesTheCarAtItsSpringCompression) {
    const float load = kMass * 9.81f / 4;
    // Rest at half travel, plus what the load presses in.
    const float length = kTravel - (kTravel * 0.5f + load / kSpring);
    for (WheelCollider* w : wheels) {
        ASSERT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->groundHit()->force, load, 0.03f * load);
        EXPECT_NEAR(w->suspensionLength(), length, 0.01f);
        EXPECT_NEAR(w->rpm(), 0.0f, 1.0f);
    }
    // The shell's centre sits 0.3 above the wheel tops.
    EXPECT_NEAR(car->transform().position().y, kRadius + length + 0.3f, 0.01f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
}

TEST_F(PhysicsWheel, MotorTorqueDrivesAndRpmMatchesSpeedOverRadius) {
    torque(300);
    steps(100);
    // 4 x 300 / 0.35 N on 1200 kg for 2 s.
    const float expected = 4 * 300 / kRadius / kMass * 2.0f;
    const float v = forwardSpeed();
    EXPECT_NEAR(v, expected, 0.1f * expected);
    const float rpm = v / (2 * std::numbers::pi_v<float> * kRadius) * 60;
    for (WheelCollider* w : wheels) {
        EXPECT_GT(w->rpm(), 0.0f);
        EXPECT_NEAR(w->rpm(), rpm, 0.01f * rpm);
    }
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);  // straight ahead

    torque(-300);  // reversing: negative rpm
    steps(250);
    EXPECT_LT(forwardSpeed(), -1.0f);
    for (WheelCollider* w : wheels) EXPECT_LT(w->rpm(), 0.0f);
}

TEST_F(PhysicsWheel, BrakesStopTheCar) {
    torque(400);
    steps(100);
    ASSERT_GT(forwardSpeed(), 5.0f);
    torque(0, 3000);
    steps(100);
    EXPECT_LT(std::abs(forwardSpeed()), 0.05f);
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0.0f, 1.5f);
}

TEST_F(PhysicsWheel, SteeringTurnsRightForPositiveAngles) {
    torque(300);
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    steps(150);
    const Vec3 heading = car->transform().forward();
    EXPECT_GT(heading.x, 0.2f);
    EXPECT_GT(car->transform().position().x, 1.0f);
    // Grip holds the car on its line: little sideways slide at the rear.
    EXPECT_LT(std::abs(wheels[2]->groundHit()->sidewaysSlip), 0.5f);
}

TEST_F(PhysicsWheel, LiftedCarIsNotGroundedAndWheelsSpinUnderTorque) {
    rb->teleport({0, 5, 0}, math::identity(), true);
    rb->useGravity = false;
    torque(50);
    steps(10);
    for (WheelCollider* w : wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_FALSE(w->groundHit());
        EXPECT_GT(w->rpm(), 10.0f);
        EXPECT_NEAR(w->suspensionLength(), kTravel, 1e-6f);
    }
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-4f);  // no ground, no push
}

// A car parked on its wheels on a platform that then moves away (a car carried on a trailer):
// resting there must not put it to sleep through the platform leaving.
using PhysicsWheelOnMovingGround = PhysicsTest;

TEST_F(PhysicsWheelOnMovingGround, AParkedCarFallsWhenItsPlatformLeaves) {
    boxObject("Ground", {0, -0.5f, 0}, {200, 1, 200});
    GameObject& deck = boxObject("Deck", {0, 1.5f, 0}, {4, 0.4f, 8});
    auto& deckBody = body(deck, 2000);
    deckBody.isKinematic = true;
    GameObject& car = object("Parked", {0, 2.6f, 0});
    boxObject("Shell", {0, 0, 0}, {1.8f, 0.6f, 4}, false, &car);
    auto& carBody = body(car, 900);
    for (Vec3 corner : {Vec3(-0.8f, -0.3f, 1.4f), Vec3(0.8f, -0.3f, 1.4f), Vec3(-0.8f, -0.3f, -1.4f), Vec3(0.8f, -0.3f, -1.4f)}) {
        auto& w = object("Wheel", corner, &car).addComponent<WheelCollider>();
        w.radius = 0.35f;
        w.brakeTorque = 2000;
    }
    steps(250);  // settled and long past the sleep time
    const float parked = car.transform().position().y;
    ASSERT_GT(parked, 1.8f);
    for (int i = 1; i <= 50; ++i) {
        deckBody.MovePosition({0.3f * static_cast<float>(i), 1.5f, 0});
        steps(1);
    }
    steps(60);
    EXPECT_FALSE(carBody.isSleeping());
    EXPECT_LT(car.transform().position().y, parked - 1.0f);  // it fell to the ground
}

}  // namespace
}  // namespace pw::test
