// A body asleep on a static collider: its contact is read from a manifold nothing changes while
// it sleeps, and must still say what a fresh reading would.
#include "PhysicsFixture.h"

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

}  // namespace
}  // namespace pw::test
