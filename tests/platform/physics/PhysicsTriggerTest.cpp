// Trigger and collision messages: counts, receivers, contact data, and exits when one side
// leaves the world mid-overlap.
#include <functional>

#include "PhysicsFixture.h"

namespace pw::test {
namespace {

class PhysicsTrigger : public PhysicsTest {
protected:
    // A 2-wide trigger at the origin and a unit cube left of it, its collider on a child object.
    void SetUp() override {
        zone = &boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = &zone->addComponent<MessageLog>();
        zoneLog->tally = &zoneTally;
        car = &object("Car", {-3, 0, 0});
        shell = &boxObject("Shell", {0, 0, 0}, {1, 1, 1}, false, car);
        carLog = &car->addComponent<MessageLog>();
        carLog->tally = &carTally;
        shellLog = &shell->addComponent<MessageLog>();
    }
    // Moves the car right by 0.1 per step.
    void drive(Rigidbody& rb, int n) {
        for (int i = 0; i < n; ++i) {
            if (rb.isKinematic) rb.MovePosition(rb.position() + Vec3(0.1f, 0, 0));
            steps(1);
        }
    }
    GameObject *zone = nullptr, *car = nullptr, *shell = nullptr;
    MessageLog *zoneLog = nullptr, *carLog = nullptr, *shellLog = nullptr;
    Tally zoneTally, carTally;
};

class PhysicsTriggerPass : public PhysicsTrigger, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsTriggerPass, BodyDrivenThroughGetsOneEnterStaysAndOneExit) {
    Rigidbody& rb = body(*car, 1.0f, false);
    rb.isKinematic = GetParam();
    if (!rb.isKinematic) rb.setVelocity({0.1f / dt(), 0, 0});
    drive(rb, 60);  // from x = -3 to x = 3
    // The boxes overlap while |x| < 1.5: 3 units at 0.1 a step, about 30 steps.
    for (MessageLog* log : {zoneLog, carLog, shellLog}) {
        EXPECT_EQ(log->triggerEnter, 1);
        EXPECT_EQ(log->triggerExit, 1);
        EXPECT_NEAR(log->triggerStay, 29, 2);
        EXPECT_EQ(log->collisionEnter, 0);
    }
    EXPECT_EQ(zoneLog->others, (std::vector<std::string>{"enter:Shell", "exit:Shell"}));
    EXPECT_EQ(carLog->others, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
}

INSTANTIATE_TEST_SUITE_P(PhysicsKinematic, PhysicsTriggerPass, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

struct LeaveCase {
    const char* name;
    std::function<void(World&, GameObject& zone, GameObject& car, GameObject& shell)> leave;
    bool zoneHears, carHears;  // whether each side still gets the exit
};

class PhysicsTriggerLeave : public PhysicsTrigger, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsTriggerLeave, PairThatStopsExistingGetsItsExit) {
    const LeaveCase& c = GetParam();
    Rigidbody& rb = body(*car, 1.0f, false);
    rb.isKinematic = true;
    rb.teleport({0, 0, 0}, math::identity());
    steps(4);
    ASSERT_EQ(zoneTally.triggerEnter, 1);
    ASSERT_EQ(carTally.triggerStay, 3);
    c.leave(world, *zone, *car, *shell);
    world.step(0);  // removals happen at the end of a frame; no fixed step runs here
    EXPECT_EQ(zoneTally.triggerExit, c.zoneHears ? 1 : 0);
    EXPECT_EQ(carTally.triggerExit, c.carHears ? 1 : 0);
    steps(5);
    EXPECT_EQ(carTally.triggerStay, 3);
    EXPECT_EQ(zoneTally.triggerStay, 3);
    EXPECT_EQ(zoneTally.triggerExit + carTally.triggerExit, int(c.zoneHears) + int(c.carHears));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWays, PhysicsTriggerLeave,
    ::testing::Values(
        LeaveCase{
            "TriggerDisabled",
            [](World&, GameObject& z, GameObject&, GameObject&) { z.getComponent<BoxCollider>()->setEnabled(false); },
            true, true},
        LeaveCase{"TriggerDeactivated", [](World&, GameObject& z, GameObject&, GameObject&) { z.setActive(false); },
                  false, true},
        LeaveCase{"TriggerRemoved", [](World& w, GameObject& z, GameObject&, GameObject&) { w.destroy(z); }, false,
                  true},
        LeaveCase{
            "BodyColliderDisabled",
            [](World&, GameObject&, GameObject&, GameObject& s) { s.getComponent<BoxCollider>()->setEnabled(false); },
            true, true},
        LeaveCase{"BodyDeactivated", [](World&, GameObject&, GameObject& car, GameObject&) { car.setActive(false); },
                  true, false},
        LeaveCase{"BodyRemoved", [](World& w, GameObject&, GameObject& car, GameObject&) { w.destroy(car); }, true,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTrigger, DisabledTriggerReportsAtOnceAndEntersAgainWhenEnabled) {
    Rigidbody& rb = body(*car, 1.0f, false);
    rb.isKinematic = true;
    rb.teleport({0, 0, 0}, math::identity());
    steps(3);
    auto* collider = zone->getComponent<BoxCollider>();
    collider->setEnabled(false);
    EXPECT_EQ(carLog->triggerExit, 1);  // before any further step
    steps(3);
    collider->setEnabled(true);
    steps(2);
    EXPECT_EQ(carLog->triggerEnter, 2);
    EXPECT_EQ(carLog->triggerExit, 1);
}

TEST_F(PhysicsTrigger, SensorOnABodyFollowsItAndReportsToTheBody) {
    // A trigger child ahead of the car's shell; the car drives toward a static wall.
    zone->setActive(false);
    GameObject& sensor = boxObject("Sensor", {0, 0, 0}, {1, 1, 1}, true, car);
    sensor.transform().setLocalPosition({2, 0, 0});
    auto& wallLog = boxObject("Wall", {6, 0, 0}, {1, 3, 3}).addComponent<MessageLog>();
    Rigidbody& rb = body(*car, 1.0f, false);
    rb.setVelocity({0.1f / dt(), 0, 0});
    ASSERT_EQ(sensor.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    int enteredAt = -1;
    for (int i = 0; i < 80 && enteredAt < 0; ++i) {
        steps(1);
        if (carLog->triggerEnter > 0) enteredAt = i;
    }
    // The sensor's front (car x + 2.5, from -0.5) meets the wall's face (5.5) after 6 units.
    EXPECT_NEAR(enteredAt, 60, 2);
    EXPECT_EQ(carLog->others, std::vector<std::string>{"enter:Wall"});
    EXPECT_EQ(wallLog.triggerEnter, 1);
    EXPECT_EQ(wallLog.others, std::vector<std::string>{"enter:Sensor"});
    EXPECT_EQ(shellLog->triggerEnter, 0);  // the sensor's own object has no log; the shell is not it
    EXPECT_GT(rb.velocity().x, 4.9f);      // a trigger does not stop anything
}

TEST_F(PhysicsTrigger, StaticAndKinematicPairsNeedATrigger) {
    // Two static solids, a static trigger over a static solid, a kinematic body on a static solid.
    boxObject("WallA", {10, 0, 0}, {1, 1, 1});
    auto& wallLog = boxObject("WallB", {10.5f, 0, 0}, {1, 1, 1}).addComponent<MessageLog>();
    auto& padLog = boxObject("Pad", {10, 0, 0}, {3, 3, 3}, true).addComponent<MessageLog>();
    GameObject& lift = boxObject("Lift", {10, 1, 0}, {1, 1, 1});
    body(lift).isKinematic = true;
    auto& liftLog = lift.addComponent<MessageLog>();
    steps(3);
    EXPECT_EQ(wallLog.collisionEnter, 0);
    EXPECT_EQ(padLog.triggerEnter, 1);  // the kinematic lift, not the walls
    EXPECT_EQ(padLog.others, std::vector<std::string>{"enter:Lift"});
    EXPECT_EQ(liftLog.collisionEnter, 0);
}

TEST_F(PhysicsTrigger, CollisionCarriesContactPointNormalAndImpactVelocity) {
    GameObject& floor = ground();
    auto& floorLog = floor.addComponent<MessageLog>();
    GameObject& cube = boxObject("Cube", {0, 1.25f, 0}, {1, 1, 1});
    auto& cubeLog = cube.addComponent<MessageLog>();
    Rigidbody& rb = body(cube, 3.0f);
    steps(60);
    ASSERT_EQ(cubeLog.collisionEnter, 1);
    ASSERT_EQ(floorLog.collisionEnter, 1);
    const Collision& hit = cubeLog.lastEnter;
    EXPECT_EQ(hit.gameObject(), &floor);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.thisCollider.get(), cube.getComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.normal.y, 0.99f);  // from the floor toward the cube
    // Dropped 0.75: it meets the floor at about sqrt(2 g h) = 3.84 m/s.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 0.75f), 0.25f);
    EXPECT_NEAR(floorLog.lastEnter.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    EXPECT_LT(floorLog.lastEnter.normal.y, -0.99f);
    EXPECT_EQ(floorLog.lastEnter.rigidbody(), &rb);
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_EQ(cubeLog.collisionExit, 0);  // resting is still touching

    rb.teleport({0, 5, 0}, math::identity(), true);
    steps(2);
    EXPECT_EQ(cubeLog.collisionExit, 1);
    EXPECT_EQ(floorLog.collisionExit, 1);
    EXPECT_EQ(cubeLog.lastExit.gameObject(), &floor);
}

TEST_F(PhysicsTrigger, BodyAsleepInsideATriggerKeepsStaying) {
    ground();
    auto& padLog = boxObject("Pad", {0, 1, 0}, {4, 2, 4}, true).addComponent<MessageLog>();
    GameObject& cube = boxObject("Cube", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube);
    steps(250);  // 5 s: long enough to fall asleep
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(padLog.triggerEnter, 1);
    EXPECT_EQ(padLog.triggerExit, 0);
    EXPECT_EQ(padLog.triggerStay, 249);
}

}  // namespace
}  // namespace pw::test
