// Collision pairs that no component on either side hears are not recorded (a town of cars on
// the ground would pay for a record each, every step); a listener that joins later still hears
// the contact, from an enter at the next step to the exit.
#include "PhysicsFixture.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/PhysicsSystem.h"

namespace pw::test {
namespace {

class PhysicsContactListeners : public PhysicsTest {
protected:
    GameObject& floor = ground();
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
};

TEST_F(PhysicsContactListeners, OnlyTypesWithCollisionHandlersListen) {
    GameObject& o = world.createObject("O");
    EXPECT_TRUE(o.addComponent<ContactEvents>().hearsCollisions());
    EXPECT_FALSE(o.addComponent<BoxCollider>().hearsCollisions());
    EXPECT_FALSE(o.addComponent<Rigidbody>().hearsCollisions());
}

TEST_F(PhysicsContactListeners, AListenerThatJoinsLaterHearsTheContactFromItsStart) {
    GameObject& cube = boxObject("Cube", {0, 0.6f, 0}, {1, 1, 1});
    Rigidbody& rb = body(cube, 2);
    steps(250);  // landed long ago, and asleep
    ASSERT_TRUE(rb.isSleeping());
    EXPECT_EQ(physics().contactPairs(), 0u);  // nobody hears it: no record

    auto& log = floor.addComponent<MessageLog>();  // on the other side
    steps(1);
    EXPECT_EQ(log.collisionEnter, 1);
    EXPECT_EQ(log.lastEnter.gameObject(), &cube);
    EXPECT_GT(log.lastEnter.contactCount, 0);
    EXPECT_EQ(physics().contactPairs(), 1u);
    steps(50);
    EXPECT_EQ(log.collisionEnter, 1);
    EXPECT_EQ(log.collisionExit, 0);
    cube.setActive(false);
    EXPECT_EQ(log.collisionExit, 1);
}

TEST_F(PhysicsContactListeners, AColliderThatJoinsAnUnheardBodyUnderAListenerIsHeard) {
    // The cube's own collider is heard by nobody, so its pair with the floor is passed over; the
    // child listens, but has no collider yet. No listener comes or goes when it gets one.
    GameObject& cube = boxObject("Cube", {0, 0.6f, 0}, {1, 1, 1});
    body(cube, 2);
    GameObject& skid = object("Skid", {1.5f, -0.25f, 0}, &cube);
    auto& log = skid.addComponent<MessageLog>();
    steps(250);
    ASSERT_EQ(physics().contactPairs(), 0u);

    box(skid, {1, 0.5f, 1});
    steps(50);  // the body, rebuilt, may rock once on its new box
    EXPECT_GE(log.collisionEnter, 1);
    EXPECT_EQ(log.collisionEnter - log.collisionExit, 1);  // and rests on it
    EXPECT_EQ(log.lastEnter.gameObject(), &floor);
    EXPECT_EQ(physics().contactPairs(), 1u);
}

TEST_F(PhysicsContactListeners, AListenerOnTheBodyHearsItsChildCollidersUntilItGoes) {
    // Two colliders under one body, on children: the body's object is where the message goes.
    GameObject& cart = object("Cart", {0, 0.6f, 0});
    boxObject("Left", {-1, 0, 0}, {1, 1, 1}, false, &cart);
    boxObject("Right", {1, 0, 0}, {1, 1, 1}, false, &cart);
    body(cart, 5);
    auto& log = cart.addComponent<MessageLog>();
    steps(30);
    EXPECT_EQ(log.collisionEnter, 2);  // each wheel box lands
    EXPECT_EQ(physics().contactPairs(), 2u);

    log.setEnabled(false);  // still there, only not listening now: the pairs are kept
    steps(5);
    EXPECT_EQ(physics().contactPairs(), 2u);
    log.setEnabled(true);
    steps(5);
    EXPECT_EQ(log.collisionEnter, 2);  // nothing new began

    world.destroy(log);  // gone: nobody hears them any more
    steps(2);
    EXPECT_EQ(physics().contactPairs(), 0u);
    auto& again = cart.addComponent<MessageLog>();
    steps(1);
    EXPECT_EQ(again.collisionEnter, 2);
}

}  // namespace
}  // namespace pw::test
