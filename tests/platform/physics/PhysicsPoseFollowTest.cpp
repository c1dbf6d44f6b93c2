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

}  // namespace
}  // namespace pw::test
