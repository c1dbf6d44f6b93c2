// Bodies asleep that nobody hears leave the physics step (a town of parked cars would cost a
// visit each in every pass of every step), and nothing else may tell: rays still meet them,
// whatever moves into them is stopped and pushes them in the same step, and a move by code, a
// field, a trigger or a listener brings them back.
#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"

namespace pw::test {
namespace {

class PhysicsParking : public PhysicsTest {
protected:
    GameObject& floor = ground();
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
    int parked() { return physics().parkedBodies(); }

    // A crate of 1 m resting on the floor at x, asleep and parked.
    Rigidbody& crate(const std::string& name, float x) {
        GameObject& o = boxObject(name, {x, 0.5f, 0}, {1, 1, 1});
        return body(o, 10);
    }
    void settle(int expectParked) {
        steps(200);  // 4 s: landed, asleep, out of the step
        ASSERT_EQ(parked(), expectParked);
    }
};

TEST_F(PhysicsParking, ARayMeetsAParkedBody) {
    Rigidbody& a = crate("A", 0);
    crate("B", 3);
    settle(2);
    EXPECT_TRUE(a.isSleeping());
    const auto hit = Physics::raycast(world, {-5, 0.5f, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), &a.gameObject());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// Whatever comes at a parked body meets it in the step it arrives, as it meets a body merely
// asleep: a ball thrown at it, a kinematic block pushed through where it stands. The same target
// with a listener on it (so never parked) is the measure.
TEST_F(PhysicsParking, WhatComesAtAParkedBodyMeetsItAsItMeetsOneAsleep) {
    struct Row {
        const char* what;
        bool kinematic;
        float speed;
    };
    struct Outcome {
        int parked = 0;
        float deepest = 0;  // how far the mover's front face went past the target's back face
        float pushed = 0;   // where the target ends up
    };
    auto play = [](const Row& row, bool heard) {
        World w;
        w.createObject("Ground").transform().setPosition({0, -0.5f, 0});
        w.find("Ground")->addComponent<BoxCollider>().size = {200, 1, 200};
        GameObject& target = w.createObject("Target");
        target.transform().setPosition({0, 0.5f, 0});
        target.addComponent<BoxCollider>().size = {1, 1, 1};
        target.addComponent<Rigidbody>().mass = 10;
        if (heard) target.addComponent<MessageLog>();
        for (int i = 0; i < 200; ++i) w.step(w.fixedDeltaTime());
        Outcome out;
        out.parked = w.system<PhysicsSystem>().parkedBodies();

        GameObject& mover = w.createObject("Mover");
        mover.transform().setPosition({-3.1f, 0.5f, 0});
        mover.addComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        auto& rb = mover.addComponent<Rigidbody>();
        rb.mass = 5;
        rb.useGravity = false;
        rb.isKinematic = row.kinematic;
        w.step(w.fixedDeltaTime());
        if (!row.kinematic) rb.setVelocity({row.speed, 0, 0});
        for (int i = 0; i < 60; ++i) {
            if (row.kinematic)
                rb.MovePosition(mover.transform().position() + Vec3(row.speed * w.fixedDeltaTime(), 0, 0));
            w.step(w.fixedDeltaTime());
            const float inside = (mover.transform().position().x + 0.25f) - (target.transform().position().x - 0.5f);
            out.deepest = std::max(out.deepest, inside);
        }
        out.pushed = target.transform().position().x;
        return out;
    };
    for (const Row row : {Row{"ball", false, 20}, Row{"block", true, 3}}) {
        SCOPED_TRACE(row.what);
        const Outcome asleep = play(row, true), parked = play(row, false);
        ASSERT_EQ(asleep.parked, 0);
        ASSERT_EQ(parked.parked, 1);
        EXPECT_GT(parked.pushed, 0.05f) << "the target was not pushed";
        EXPECT_NEAR(parked.deepest, asleep.deepest, 0.02f);
        EXPECT_NEAR(parked.pushed, asleep.pushed, 0.05f);
    }
}

// Woken by code: moved, a field changed, a force. Each brings it back into the step, where it
// falls, turns kinematic, or slides, as a body asleep would.
TEST_F(PhysicsParking, CodeThatTouchesAParkedBodyBringsItBack) {
    Rigidbody& moved = crate("Moved", 0);
    Rigidbody& pushed = crate("Pushed", 3);
    Rigidbody& weightless = crate("Weightless", 6);
    settle(3);

    moved.transform().setPosition({0, 3, 0});
    pushed.AddForce({500, 0, 0}, ForceMode::Impulse);
    weightless.useGravity = false;
    weightless.setVelocity({0, 1, 0});
    steps(1);
    EXPECT_EQ(parked(), 0);
    steps(24);
    EXPECT_LT(moved.transform().position().y, 2.5f) << "it did not fall";
    EXPECT_GT(pushed.transform().position().x, 3.5f) << "it did not slide";
    EXPECT_GT(weightless.transform().position().y, 0.9f) << "it did not rise";
}

TEST_F(PhysicsParking, ABodySomebodyHearsOrATriggerHoldsStaysInTheStep) {
    Rigidbody& heard = crate("Heard", 0);
    heard.gameObject().addComponent<MessageLog>();
    Rigidbody& held = crate("Held", 3);
    boxObject("Zone", {3, 0.5f, 0}, {3, 3, 3}, true);
    crate("Free", 6);
    settle(1);
    EXPECT_TRUE(heard.isSleeping());
    EXPECT_TRUE(held.isSleeping());
}

TEST_F(PhysicsParking, ATriggerThatComesOverAParkedBodyHearsIt) {
    crate("Crate", 0);
    settle(1);
    GameObject& zone = boxObject("Zone", {6, 0.5f, 0}, {2, 2, 2}, true);
    auto& log = zone.addComponent<MessageLog>();
    steps(2);
    EXPECT_EQ(log.triggerEnter, 0);
    zone.transform().setPosition({0.5f, 0.5f, 0});  // a static trigger moved by code
    steps(2);
    EXPECT_EQ(log.triggerEnter, 1);
    EXPECT_EQ(log.others.back(), "enter:Crate");
}

// A hinge made between a parked body and an awake one far from it (nothing else near it): the
// parked one is back in the step that first solves the hinge, and the hinge holds them.
TEST_F(PhysicsParking, AHingeToAParkedBodyHoldsIt) {
    Rigidbody& crate = this->crate("Crate", 0);
    settle(1);
    GameObject& arm = boxObject("Arm", {0, 2.5f, 4}, {0.2f, 0.2f, 2});
    body(arm, 2);
    auto& hinge = arm.addComponent<HingeJoint>();
    hinge.connectedBody = &crate;
    hinge.anchor = {0, 0, -1};  // its end nearer the crate, held 2.5 m up and 3 m out
    hinge.axis = {1, 0, 0};
    steps(1);
    EXPECT_EQ(parked(), 0);
    // The arm's end in the crate's frame: where the hinge holds it.
    auto end = [&] { return crate.transform().inverseTransformPoint(arm.transform().transformPoint(hinge.anchor)); };
    const Vec3 held = end();
    for (int i = 0; i < 50; ++i) {
        steps(1);
        ASSERT_NEAR(glm::length(end() - held), 0, 0.05f) << "step " << i;
    }
    EXPECT_TRUE(hinge.isBuilt());
    EXPECT_GT(std::abs(hinge.angle()), 10.0f);  // the arm swung down about its end
}

TEST_F(PhysicsParking, AParkedBodyCanLeaveTheWorld) {
    Rigidbody& gone = crate("Gone", 0);
    Rigidbody& off = crate("Off", 3);
    crate("Stays", 6);
    settle(3);
    world.destroy(gone.gameObject());
    off.setEnabled(false);
    steps(1);
    EXPECT_EQ(parked(), 1);
    // Off, its collider stays as a static one (at 3); the one at 0 is gone.
    EXPECT_FALSE(Physics::raycast(world, {-5, 0.5f, 0}, {1, 0, 0}, 7)) << "a ray met a body that left";
    off.setEnabled(true);
    steps(200);
    EXPECT_EQ(parked(), 2);
}

}  // namespace
}  // namespace pw::test
