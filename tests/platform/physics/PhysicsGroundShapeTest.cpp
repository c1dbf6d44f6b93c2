// A body of one collider holds that collider's shape directly, and a level's ground may be an
// endless static plane: both must behave exactly like the general compound and box forms.
#include "PhysicsFixture.h"
#include "platform/physics/PlaneCollider.h"

namespace pw::test {
namespace {

class PhysicsGroundShape : public PhysicsTest {};

// A lone box offset and turned under its body: centre of mass, inertia, ray hits and resting
// height follow the box, as they did through a compound of one child.
TEST_F(PhysicsGroundShape, LoneOffsetColliderIsTheBodysShape) {
    ground();
    GameObject& car = object("Car", {0, 3, 0});
    GameObject& shell = object("Shell", {0, 0.5f, 1}, &car);
    shell.transform().setLocalEulerAngles({0, 90, 0});
    box(shell, {4, 1, 2});  // after the turn: 2 wide (x), 4 long (z)
    Rigidbody& rb = body(car, 1200);
    steps(1);
    EXPECT_NEAR(rb.centerOfMass().y, 0.5f, 1e-4f);
    EXPECT_NEAR(rb.centerOfMass().z, 1, 1e-4f);
    // Box inertia m/12 (b^2 + c^2) about each of its own axes (sorted: the axis order is the box's).
    Vec3 inertia = rb.inertiaTensor();
    std::array<float, 3> sorted = {inertia.x, inertia.y, inertia.z};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 1200.0f / 12 * (1 + 4), 1);
    EXPECT_NEAR(sorted[2], 1200.0f / 12 * (16 + 4), 1);
    // A ray along +Z at the shell's height meets its back face 4 long around z = 1: at z = -1.
    const auto hit = Physics::raycast(world, {0, 3.5f, -10}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9, 1e-3f);
    EXPECT_EQ(hit->gameObject(), &shell);
    steps(150);
    EXPECT_NEAR(car.transform().position().y, 0, 0.03f);  // shell bottom on the floor top
}

TEST_F(PhysicsGroundShape, StaticPlaneHoldsBodiesAndAnswersRaysFromAboveOnly) {
    GameObject& floor = object("Floor", {0, 0, 0});
    floor.addComponent<PlaneCollider>();
    GameObject& cube = boxObject("Cube", {3, 4, -2}, {1, 1, 1});
    Rigidbody& rb = body(cube);
    steps(150);
    EXPECT_NEAR(cube.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    struct Ray {
        Vec3 from, dir;
        float distance;  // < 0: no hit
    };
    for (const Ray r : {Ray{{50, 2, 50}, {0, -1, 0}, 2}, Ray{{0, 2, 0}, {1, -1, 0}, std::sqrt(8.0f)},
                        Ray{{0, -1, 0}, {0, 1, 0}, -1}, Ray{{0, 2, 0}, {0, 1, 0}, -1}}) {
        const auto hit = Physics::raycast(world, r.from, r.dir, 100);
        SCOPED_TRACE(r.from.x + r.from.y * 10);
        if (r.distance < 0) {
            EXPECT_FALSE(hit);
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->distance, r.distance, 1e-4f);
            EXPECT_NEAR(hit->normal.y, 1, 1e-5f);
        }
    }
    // A tilted plane faces its object's up axis.
    floor.transform().setEulerAngles({0, 0, 90});  // up now points to -X
    Physics::syncTransforms(world);
    const auto side = Physics::raycast(world, {-5, 10, 0}, {1, 0, 0}, 100);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 5, 1e-4f);
}

}  // namespace
}  // namespace pw::test
