// A body asleep on a static collider: its contact is read from a manifold nothing changes while
// it sleeps, and must still say what a fresh reading would.
#include "PhysicsFixture.h"
#include "platform/physics/PlaneCollider.h"

namespace pw::test {
namespace {

class PhysicsRestingContact : public PhysicsTest {
protected:
    GameObject& floor = boxObject("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& cube = boxObject("Cube", {0, 0.6f, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 2);
    MessageLog& log = cube.addComponent<MessageLog>();

    void fallAsleep() {
        steps(250);  // 5 s: settled and asleep
        ASSERT_TRUE(rb.isSleeping());
        ASSERT_EQ(log.collisionEnter, 1);
    }
};

TEST_F(PhysicsRestingContact, AsleepItKeepsTouchingAndLeavesWithNoSpeed) {
    fallAsleep();
    steps(100);
    EXPECT_EQ(log.collisionExit, 0);
    EXPECT_TRUE(rb.isSleeping());
    // The floor goes: the exit carries the last contact, read while the cube lay still.
    floor.getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_EQ(log.collisionExit, 1);
    EXPECT_EQ(log.lastExit.gameObject(), &floor);
    EXPECT_EQ(log.lastExit.relativeVelocity, Vec3(0));
    EXPECT_GT(log.lastExit.contactCount, 0);
    EXPECT_GT(log.lastExit.impulse.y, 0.0f);  // it was holding the cube up
}

TEST_F(PhysicsRestingContact, AFloorMovedAwayByCodeEndsTheContact) {
    fallAsleep();
    floor.transform().setPosition({0, -5, 0});
    steps(3);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_EQ(log.collisionExit, 1);
    EXPECT_LT(cube.transform().position().y, 0.5f);
    steps(100);  // lands again, on the floor where it is now
    EXPECT_EQ(log.collisionEnter, 2);
    EXPECT_NEAR(cube.transform().position().y, -4.0f, 0.05f);  // the floor top is at -4.5
}

// A kinematic body driven into a body that has gone to sleep pushes it: a car slid along its lane
// by the traffic rig must not pass through a bike standing still, nor through a parked car.
TEST(PhysicsKinematicWake, AKinematicBodyMovedIntoASleeperWakesAndPushesIt) {
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        World world;
        auto make = [&](const char* name, const Vec3& at, GameObject* parent = nullptr) -> GameObject& {
            GameObject& o = world.createObject(name, parent);
            o.transform().setPosition(at);
            return o;
        };
        if (variant == 1)
            make("Ground", {0, 0, 0}).addComponent<PlaneCollider>();
        else
            make("Ground", {0, -0.5f, 0}).addComponent<BoxCollider>().size = {200, 1, 200};
        GameObject& sleeper = make("Sleeper", {0, 0.5f, 6});
        if (variant == 2) {
            auto& a = make("A", {0, 0.5f, 5.8f}, &sleeper).addComponent<BoxCollider>();
            a.size = {1, 1, 0.5f};
            make("B", {0, 0.5f, 6.4f}, &sleeper).addComponent<BoxCollider>().size = {1, 1, 0.5f};
        } else {
            sleeper.addComponent<BoxCollider>().size = {1, 1, 1};
        }
        sleeper.addComponent<Rigidbody>().mass = 200;
        GameObject& car = make("Car", {0, 0, 0});
        auto& box = car.addComponent<BoxCollider>();
        box.size = {1.8f, 1.1f, 4};
        box.center = {0, 0.6f, 0};
        Rigidbody& rb = car.addComponent<Rigidbody>();
        rb.mass = 1000;
        rb.isKinematic = true;
        for (int i = 0; i < 300; ++i) world.step(world.fixedDeltaTime());
        ASSERT_TRUE(sleeper.getComponent<Rigidbody>()->isSleeping());
        for (int i = 0; i < 100; ++i) {  // 2 s at 5 m/s: the car's nose passes z = 6 by 4 m
            const float dt = world.fixedDeltaTime();
            if (variant == 3) {
                rb.MovePosition(car.transform().position() + Vec3(0, 0, 5 * dt));
                rb.MoveRotation(car.transform().rotation());
            } else {
                rb.MovePosition(car.transform().position() + Vec3(0, 0, 5 * dt));
            }
            world.step(dt);
        }
        EXPECT_GT(sleeper.transform().position().z, car.transform().position().z + 2);
    }
}

}  // namespace
}  // namespace pw::test
