// Colliders without a body join the Bullet world together at its next use: nothing a game can
// ask sees the difference, and a load of colliders along a line keeps the bounds tree shallow.
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PlaneCollider.h"

namespace pw::test {
namespace {

class PhysicsWaitingColliders : public PhysicsTest {
protected:
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
    std::optional<RaycastHit> down(float x) { return Physics::raycast(world, {x, 10, 0}, {0, -1, 0}, 20); }
};

TEST_F(PhysicsWaitingColliders, AreThereForTheFirstQueryAndStep) {
    GameObject& a = boxObject("A", {0, 0, 0}, {1, 1, 1});
    boxObject("B", {5, 0, 0}, {1, 1, 1});
    EXPECT_EQ(physics().waitingColliders(), 2u);
    auto hit = down(5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "B");
    EXPECT_EQ(physics().waitingColliders(), 0u);
    // One that waits while a body falls onto it still holds the body up.
    GameObject& floor = boxObject("Floor", {20, -0.5f, 0}, {4, 1, 4});
    GameObject& ball = object("Ball", {20, 1, 0});
    box(ball, {0.5f, 0.5f, 0.5f});
    body(ball);
    steps(60);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(&floor, &down(21.5f)->collider->gameObject());
    EXPECT_EQ(&a, &down(0)->collider->gameObject());
}

TEST_F(PhysicsWaitingColliders, RemovedBeforeTheWorldIsUsedNeverJoin) {
    GameObject& a = boxObject("A", {0, 0, 0}, {1, 1, 1});
    GameObject& b = boxObject("B", {5, 0, 0}, {1, 1, 1});
    boxObject("C", {10, 0, 0}, {1, 1, 1});
    b.getComponent<BoxCollider>()->setEnabled(false);
    world.destroy(a);
    steps(1);
    EXPECT_FALSE(down(0));
    EXPECT_FALSE(down(5));
    ASSERT_TRUE(down(10));
    EXPECT_EQ(down(10)->collider->name(), "C");
    b.getComponent<BoxCollider>()->setEnabled(true);  // waits again, and is found
    ASSERT_TRUE(down(5));
    EXPECT_EQ(down(5)->collider->name(), "B");
}

TEST_F(PhysicsWaitingColliders, ALineOfThemKeepsTheBoundsTreeShallow) {
    // Added one after another along a road, Bullet would put each beside the last, a list.
    const int n = 3000;  // not a power of two, where the tree is rebuilt anyway
    for (int i = 0; i < n; ++i) {
        auto& o = world.createObject("Post" + std::to_string(i));
        o.transform().setPosition({float(i), 0, 0});
        o.addComponent<BoxCollider>().size = {1, 1, 1};
    }
    EXPECT_EQ(physics().waitingColliders(), size_t(n));
    EXPECT_LE(physics().boundsTreeDepth(), 2 * int(std::log2(n)));
    ASSERT_TRUE(down(2000.2f));
    EXPECT_EQ(down(2000.2f)->collider->name(), "Post2000");
}

TEST_F(PhysicsWaitingColliders, APlaneGroundDoesNotBreakTheTreeRebuild) {
    // A plane's bounds are endless: the rebuild that keeps the tree shallow must leave it be.
    // Cars (bodies) already in the tree, then the ground and a row of posts join together.
    auto& ground = world.createObject("Ground");
    ground.addComponent<PlaneCollider>();
    for (int i = 0; i < 100; ++i) {
        GameObject& car = object("Car" + std::to_string(i), {float(i % 10) * 4, 0.75f, float(i / 10) * 12});
        box(car, {2, 1.5f, 4.5f});
        body(car);
    }
    for (int i = 0; i < 200; ++i) boxObject("Post" + std::to_string(i), {float(i), 0.5f, 0}, {1, 1, 1});
    steps(5);
    EXPECT_EQ(physics().waitingColliders(), 0u);
    ASSERT_TRUE(down(150.2f));
    EXPECT_EQ(down(150.2f)->collider->name(), "Post150");
    auto groundHit = Physics::raycast(world, {500, 10, 500}, {0, -1, 0}, 20);
    ASSERT_TRUE(groundHit);
    EXPECT_EQ(groundHit->collider->name(), "Ground");
    EXPECT_NEAR(groundHit->distance, 10, 1e-4f);
}

}  // namespace
}  // namespace pw::test
