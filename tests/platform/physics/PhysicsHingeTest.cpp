// Hinge joints: a pendulum on the world, limits, a trailer towed on its hitch, and the hinge
// surviving a rebuild of one body and the removal of the other.
#include <array>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

namespace pw::test {
namespace {

class PhysicsHinge : public PhysicsTest {
protected:
    // A 1 m rod-like box hanging from a world hinge about x at y = 5; starts held out sideways.
    HingeJoint& pendulum(GameObject*& bob) {
        bob = &boxObject("Bob", {0, 5, 1}, {0.2f, 0.2f, 2});
        body(*bob, 10);
        auto& h = bob->addComponent<HingeJoint>();
        h.anchor = {0, 0, -1};
        h.axis = {1, 0, 0};
        return h;
    }
    Vec3 worldAnchor(const HingeJoint& h) const { return h.transform().transformPoint(h.anchor); }
};

TEST_F(PhysicsHinge, APendulumSwingsAboutItsFixedAnchor) {
    GameObject* bob = nullptr;
    HingeJoint& h = pendulum(bob);
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, bob->transform().position().y);
        EXPECT_NEAR(glm::length(worldAnchor(h) - Vec3(0, 5, 0)), 0, 0.02f) << "step " << i;
    }
    EXPECT_TRUE(h.isBuilt());
    EXPECT_LT(lowest, 4.2f);  // it swung down, it did not just drop or stay put
    EXPECT_GT(std::abs(h.angle()), 10.0f);
}

TEST_F(PhysicsHinge, LimitsHoldTheSwing) {
    GameObject* bob = nullptr;
    HingeJoint& h = pendulum(bob);
    h.useLimits = true;
    h.minAngle = -20;
    h.maxAngle = 20;
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::max(widest, std::abs(h.angle()));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_LT(widest, 24.0f);
    // Held at the limit, the bob stays high: about sin(20) below the anchor.
    EXPECT_GT(bob->transform().position().y, 4.5f);
}

// A box "truck" pushed forward with a wheeled trailer on a hitch behind it.
class PhysicsTow : public PhysicsTest {
protected:
    void SetUp() override {
        ground(500);
        truck = &boxObject("Truck", {0, 0.6f, 0}, {2, 1, 4});
        truckBody = &body(*truck, 2000);
        trailer = &boxObject("Trailer", {0, 0.8f, -4.5f}, {2, 1, 4});
        trailerBody = &body(*trailer, 1500);
        for (float x : {-0.9f, 0.9f}) {
            GameObject& w = object("Wheel", {x, -0.2f, -1.4f}, trailer);
            auto& wc = w.addComponent<WheelCollider>();
            wc.radius = 0.4f;
            wheels.push_back(&wc);
        }
        hitch = &trailer->addComponent<HingeJoint>();
        hitch->connectedBody = truckBody;
        hitch->anchor = {0, -0.2f, 2.5f};  // half a metre behind the truck's tail
        hitch->axis = {0, 1, 0};
    }
    float gap() const {
        // The hitch point as the trailer sees it against where the truck carries it.
        const Vec3 onTrailer = trailer->transform().transformPoint(hitch->anchor);
        const Vec3 onTruck = truck->transform().transformPoint(truckHitch);
        return glm::length(onTrailer - onTruck);
    }
    GameObject *truck = nullptr, *trailer = nullptr;
    Rigidbody *truckBody = nullptr, *trailerBody = nullptr;
    HingeJoint* hitch = nullptr;
    std::vector<WheelCollider*> wheels;
    Vec3 truckHitch{0, 0, -2.5f};
};

TEST_F(PhysicsTow, TheTrailerIsTowedAndStaysOnItsHitch) {
    steps(50);  // settle on the trailer wheels and the hitch
    ASSERT_TRUE(hitch->isBuilt());
    truckHitch = truck->transform().inverseTransformPoint(trailer->transform().transformPoint(hitch->anchor));
    const float start = trailer->transform().position().z;
    for (int i = 0; i < 150; ++i) {
        truckBody->AddForce({0, 0, 30000});
        steps(1);
        ASSERT_LT(gap(), 0.05f) << "step " << i;
    }
    EXPECT_GT(trailer->transform().position().z - start, 5.0f);
    // The trailer rides on its own wheels: they roll with it.
    for (WheelCollider* w : wheels) EXPECT_GT(w->rpm(), 10.0f);

    // A new centre of mass rebuilds the truck's Bullet side; the hitch holds on the same point.
    truckBody->setCenterOfMass({0, -0.3f, 0.5f});
    for (int i = 0; i < 50; ++i) {
        truckBody->AddForce({0, 0, 30000});
        steps(1);
        ASSERT_LT(gap(), 0.05f) << "after the rebuild, step " << i;
    }
}

TEST_F(PhysicsTow, TurningTheTruckSwingsTheTrailerOut) {
    steps(50);
    for (int i = 0; i < 100; ++i) {
        truckBody->AddForce({0, 0, 30000});
        steps(1);
    }
    // Yaw the truck hard: the trailer turns after it, by less than the truck at first.
    for (int i = 0; i < 30; ++i) {
        truckBody->AddTorque({0, 60000, 0});
        truckBody->AddRelativeForce({0, 0, 30000});
        steps(1);
    }
    const float truckYaw = truck->transform().eulerAngles().y;
    const float trailerYaw = trailer->transform().eulerAngles().y;
    EXPECT_GT(truckYaw, 10.0f);
    EXPECT_LT(truckYaw, 180.0f);
    EXPECT_GT(std::abs(hitch->angle()), 5.0f);
    EXPECT_LT(trailerYaw < 180 ? trailerYaw : trailerYaw - 360, truckYaw);
}

TEST_F(PhysicsTow, RemovingTheTruckFreesTheTrailer) {
    steps(20);
    ASSERT_TRUE(hitch->isBuilt());
    world.destroy(*truck);
    steps(2);
    EXPECT_FALSE(hitch->isBuilt());
    EXPECT_FALSE(hitch->connectedBody);
    // It goes on as a free body: the nose drops to the ground without the hitch.
    steps(100);
    EXPECT_LT(trailer->transform().forward().y, -0.02f);
}

}  // namespace
}  // namespace pw::test
