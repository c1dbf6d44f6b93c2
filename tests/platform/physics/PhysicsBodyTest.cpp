// Rigid bodies on the real Bullet world: gravity, resting contact, forces, drag, constraints,
// teleports, centre of mass, compound bodies, kinematic bodies.
#include <cmath>

#include "PhysicsFixture.h"
#include "TestNames.h"

namespace pw::test {
namespace {

class PhysicsBody : public PhysicsTest {};

TEST_F(PhysicsBody, FallsUnderGravityThenRestsOnAStaticBox) {
    ground();
    GameObject& cube = boxObject("Cube", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube);

    steps(20);  // 0.4 s of free fall: v = -g t exactly with Bullet's integrator
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.4f, 1e-3f);
    EXPECT_NEAR(cube.transform().position().y, 5.0f - 9.81f * dt() * dt() * (20 * 21 / 2), 1e-3f);

    steps(130);  // landed and settled on the floor, whose top is y = 0
    EXPECT_NEAR(cube.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_EQ(rb.position(), cube.transform().position());
}

// The floor is made thinner under a body asleep on it: the body wakes and drops onto the new top.
TEST_F(PhysicsBody, SleeperWakesWhenTheStaticFloorUnderItShrinks) {
    GameObject& floor = ground(10);
    GameObject& cube = boxObject("Cube", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube);
    steps(200);
    ASSERT_TRUE(rb.isSleeping());

    floor.getComponent<BoxCollider>()->size = {20, 0.1f, 20};
    floor.transform().setPosition({0, -0.95f, 0});  // same bottom, top now at y = -0.9
    steps(1);
    EXPECT_FALSE(rb.isSleeping());
    steps(100);
    EXPECT_NEAR(cube.transform().position().y, -0.4f, 0.02f);
}

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool xMoves, yMoves, turns;
};

class PhysicsFreeze : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(PhysicsFreeze, FrozenAxesStayPut) {
    const FreezeCase& c = GetParam();
    GameObject& cube = boxObject("Cube", {0, 10, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 2.0f);
    rb.constraints = c.constraints;
    for (int i = 0; i < 50; ++i) {
        rb.AddForce({20, 0, 0});
        rb.AddTorque({0, 5, 0});
        steps(1);
    }
    const Vec3 p = cube.transform().position();
    EXPECT_EQ(std::abs(p.x) > 0.5f, c.xMoves) << p.x;
    EXPECT_EQ(std::abs(p.y - 10) > 0.5f, c.yMoves) << p.y;
    EXPECT_EQ(math::angle(cube.transform().forward(), math::kForward) > 5.0f, c.turns);
    if (!c.yMoves) {
        EXPECT_EQ(rb.velocity().y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsConstraints, PhysicsFreeze,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::None, true, true, true},
                      FreezeCase{"FreezeAll", RigidbodyConstraints::FreezeAll, false, false, false},
                      FreezeCase{"FreezePositionY", RigidbodyConstraints::FreezePositionY, true, false, true},
                      FreezeCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation, true, true, false},
                      FreezeCase{"FreezePositionXRotationY",
                                 RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY, false,
                                 true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, FreezingAllStopsAFallingBody) {
    GameObject& cube = boxObject("Cube", {0, 10, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube);
    steps(25);
    ASSERT_LT(rb.velocity().y, -4.0f);
    rb.constraints = RigidbodyConstraints::FreezeAll;
    steps(1);
    const float y = cube.transform().position().y;
    steps(50);
    EXPECT_EQ(cube.transform().position().y, y);
    EXPECT_EQ(rb.velocity(), Vec3(0));
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float atOnce;     // velocity right after the call
    float afterStep;  // velocity after one step
};

class PhysicsForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Mass 4, a push of 8 along x, no gravity.
TEST_P(PhysicsForce, ModeDecidesTheVelocityChange) {
    const ForceCase& c = GetParam();
    GameObject& cube = boxObject("Cube", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 4.0f, false);
    rb.AddForce({8, 0, 0}, c.mode);
    EXPECT_NEAR(rb.velocity().x, c.atOnce, 1e-5f);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
    steps(1);  // forces last one step only
    EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, PhysicsForce,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0, 8.0f / 4 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0, 8.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 8.0f / 4, 8.0f / 4},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, ImpulseUsesTheMassAsAssignedByCode) {
    GameObject& cube = boxObject("Cube", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 1.0f, false);
    steps(1);
    rb.mass = 2000;  // as a trigger zone does to the player's vehicle
    rb.AddForce({0, 0, 5000}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, 2.5f, 1e-5f);
    // The same impulse in the body's own axes, turned a quarter to the right.
    cube.transform().setEulerAngles({0, 90, 0});
    rb.setVelocity(Vec3(0));
    rb.AddRelativeForce({0, 0, 5000}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2.5f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-4f);
}

class PhysicsDrag : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// Each step multiplies the speed by 1 / (1 + drag dt): 7 brakes a body to 0.14 % in a second.
TEST_P(PhysicsDrag, EachStepScalesTheSpeed) {
    const float drag = GetParam();
    GameObject& cube = boxObject("Cube", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 1.0f, false);
    rb.drag = drag;
    rb.angularDrag = drag;
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 2, 0});
    const double perStep = 1.0 / (1.0 + drag * dt());
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 * perStep, 1e-4);
    EXPECT_NEAR(rb.angularVelocity().y, 2 * perStep, 1e-4);
    steps(49);
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(perStep, 50), 1e-3 * 10 * std::pow(perStep, 50) + 1e-6);
    if (drag == 0) {
        EXPECT_EQ(rb.velocity().x, 10.0f);
    }
    if (drag == 7) {
        EXPECT_LT(rb.velocity().x, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsValues, PhysicsDrag, ::testing::Values(0.0f, 0.5f, 7.0f, 50.0f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return "drag_" + testName(::testing::PrintToString(i.param));
                         });

TEST_F(PhysicsBody, MovingTheTransformTeleportsAndKeepsTheVelocity) {
    GameObject& cube = boxObject("Cube", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 1.0f, false);
    rb.setVelocity({3, 0, 0});
    steps(1);
    cube.transform().setPosition({10, 2, 0});
    steps(1);
    EXPECT_NEAR(cube.transform().position().x, 10 + 3 * dt(), 1e-5f);
    EXPECT_NEAR(cube.transform().position().y, 2, 1e-6f);
    EXPECT_EQ(rb.velocity(), Vec3(3, 0, 0));

    rb.teleport({-5, 0, 0}, math::identity(), true);
    EXPECT_EQ(rb.position(), Vec3(-5, 0, 0));
    EXPECT_EQ(rb.velocity(), Vec3(0));
    Physics::moveObject(cube, {7, 0, 0}, math::identity());
    steps(1);
    EXPECT_EQ(cube.transform().position(), Vec3(7, 0, 0));
}

TEST_F(PhysicsBody, CentreOfMassComesFromColliderVolumesAndCanBeSet) {
    GameObject& car = object("Car", {0, 0, 0});
    boxObject("Small", {-1, 0, 0}, {1, 1, 1}, false, &car);
    boxObject("Large", {2, 0, 0}, {2, 2, 2}, false, &car);
    Rigidbody& rb = body(car, 9.0f, false);
    // Volumes 1 and 8: (1 * -1 + 8 * 2) / 9.
    EXPECT_NEAR(rb.centerOfMass().x, 15.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(rb.centerOfMass().y, 0.0f, 1e-5f);

    // The usual vehicle tweak: lower and further forward than computed.
    rb.setCenterOfMass(rb.centerOfMass() + Vec3(0, -1, 0.25f));
    EXPECT_NEAR(rb.centerOfMass().y, -1.0f, 1e-5f);
    EXPECT_NEAR(rb.centerOfMass().z, 0.25f, 1e-5f);
    car.transform().setPosition({0, 5, 0});
    steps(1);
    const Vec3 com = rb.worldCenterOfMass();
    EXPECT_NEAR(com.y, 4.0f, 1e-4f);
    // Pushing through the centre of mass does not turn the body; pushing beside it does.
    rb.AddForceAtPosition({0, 0, 10}, com, ForceMode::Impulse);
    EXPECT_LT(glm::length(rb.angularVelocity()), 1e-5f);
    rb.AddForceAtPosition({0, 0, 10}, com + Vec3(0, 1, 0), ForceMode::Impulse);
    EXPECT_GT(glm::length(rb.angularVelocity()), 0.1f);
    rb.resetCenterOfMass();
    EXPECT_NEAR(rb.centerOfMass().x, 15.0f / 9.0f, 1e-4f);
}

TEST_F(PhysicsBody, CollidersOnChildrenBelongToTheBody) {
    ground();
    GameObject& car = object("Car", {0, 3, 0});
    GameObject& bumper = boxObject("Bumper", {0, 0, 2}, {2, 1, 0.5f}, false, &car);
    Rigidbody& rb = body(car);
    ASSERT_EQ(bumper.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    steps(100);
    // The bumper alone holds the body up: it rests on it, 0.5 above the floor.
    EXPECT_NEAR(bumper.transform().position().y, 0.5f, 0.05f);
    auto hit = Physics::raycast(world, {0, 5, 2}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &bumper);
    EXPECT_EQ(hit->rigidbody(), &rb);

    // Without the body the bumper is a static collider where it was.
    rb.setEnabled(false);
    EXPECT_EQ(bumper.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    hit = Physics::raycast(world, {0, 5, 2}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &bumper);
    EXPECT_EQ(hit->rigidbody(), nullptr);
}

TEST_F(PhysicsBody, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
    ground();
    GameObject& pusher = boxObject("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    Rigidbody& kin = body(pusher, 1.0f);
    kin.isKinematic = true;
    GameObject& crate = boxObject("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate, 1.0f);
    steps(5);
    kin.AddForce({0, 0, 1000}, ForceMode::Impulse);  // forces do nothing to it
    for (int i = 0; i < 60; ++i) {
        kin.MovePosition(pusher.transform().position() + Vec3(0.05f, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, -2 + 60 * 0.05f, 1e-4f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(kin.velocity().x, 0.05f / dt(), 1e-3f);
    EXPECT_GT(crate.transform().position().x, 1.5f);
}

}  // namespace
}  // namespace pw::test
