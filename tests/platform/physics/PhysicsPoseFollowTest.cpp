// Objects below a body read the pose physics wrote back, not one kept from before the step.
#include "PhysicsFixture.h"

namespace pw::test {
namespace {

class PhysicsPoseFollow : public PhysicsTest {};

TEST_F(PhysicsPoseFollow, ChildrenOfAMovingBodyReadItsNewPose) {
    ground();
    GameObject& holder = object("Holder", {0, 0, 0});
    GameObject& car = object("Car", {0, 3, 0}, &holder);
    box(car, {2, 1, 4});
    Rigidbody& rb = body(car, 1200);
    GameObject& marker = object("Marker", {0, 0, 2.4f}, &car);
    marker.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& tip = object("Tip", {0, 0, 1}, &marker);
    steps(1);
    rb.setVelocity({0, 0, 5});
    rb.setAngularVelocity({0, 2, 0});
    for (int i = 0; i < 20; ++i) {
        const Vec3 wasTip = tip.transform().position();
        const Quat wasMarker = marker.transform().rotation();
        steps(1);
        const Transform& c = car.transform();
        // What walking the locals gives, done by hand for this chain.
        const Vec3 markerAt = c.transformPoint(marker.transform().localPosition());
        EXPECT_EQ(marker.transform().position(), markerAt);
        EXPECT_EQ(marker.transform().rotation(), glm::normalize(c.rotation() * marker.transform().localRotation()));
        EXPECT_EQ(tip.transform().position(), marker.transform().transformPoint(tip.transform().localPosition()));
        EXPECT_NE(tip.transform().position(), wasTip);
        EXPECT_NE(marker.transform().rotation(), wasMarker);
    }
    // Moving the holder by code carries the body and what is below it.
    const Vec3 before = tip.transform().position();
    holder.transform().setPosition({10, 0, 0});
    EXPECT_NEAR(tip.transform().position().x, before.x + 10, 1e-4f);
    steps(1);
    EXPECT_NEAR(rb.position().x, car.transform().position().x, 1e-4f);
}

// A rig steers its car every step: the body turns in the physics world at once, the object
// follows with the step, and rays see the shape where it is turned or moved to, before and after.
TEST_F(PhysicsPoseFollow, ASteeredBodyTurnsAtOnceAndRaysSeeItWhereItIs) {
    GameObject& car = object("Car", {0, 0, 0});
    box(car, {1, 1, 6});  // long along z
    Rigidbody& rb = body(car, 1000, false);
    steps(1);
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), math::kUp);
    rb.steerRotation(quarter);
    EXPECT_NEAR(glm::abs(glm::dot(rb.rotation(), quarter)), 1, 1e-6f);
    // Across the turned box, well outside where it lay before the turn.
    auto hit = Physics::raycast(world, {2.5f, 0, -10}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit) << "a ray before the step meets the turned body";
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    steps(1);
    EXPECT_NEAR(glm::abs(glm::dot(car.transform().rotation(), quarter)), 1, 1e-6f);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-4f);
    // Moving 2 m a step along its length, it is met near its front end right after each step.
    rb.setVelocity({100, 0, 0});
    for (int i = 0; i < 5; ++i) {
        steps(1);
        const float x = car.transform().position().x;
        hit = Physics::raycast(world, {x + 2.8f, 0, -10}, {0, 0, 1}, 20);
        ASSERT_TRUE(hit) << "step " << i << ": the ray meets the body where the step left it";
        EXPECT_EQ(&hit->collider->gameObject(), &car);
    }
}

TEST_F(PhysicsPoseFollow, AKinematicBodyTakesPositionAndRotationInOneTarget) {
    GameObject& lift = object("Lift", {0, 1, 0});
    box(lift, {2, 0.2f, 2});
    Rigidbody& rb = body(lift, 100);
    rb.isKinematic = true;
    steps(1);
    const Quat turned = glm::angleAxis(glm::radians(30.0f), math::kUp);
    rb.MovePositionAndRotation({1, 2, 3}, turned);
    steps(1);
    EXPECT_NEAR(glm::length(lift.transform().position() - Vec3(1, 2, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(lift.transform().rotation(), turned)), 1, 1e-6f);
}

}  // namespace
}  // namespace pw::test
