// Euler convention and poses: Y up, Z forward, X right; roll, then pitch, then yaw.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace pw {
namespace {

// Compares axis by axis, with room for the rounding of the trigonometry.
void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, EulerConvention) {
    struct Case {
        Vec3 euler, forward, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},     // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},    // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},    // roll left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},   // pitch then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},    // roll first, then yaw carries it
    };
    // Take {90, 90, 0}: the pitch sends up to +Z and the yaw carries that on to +X. With {0, 90,
    // 90} the roll sends up to -X, which the yaw turns to +Z.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        const Quat q = math::fromEuler(c.euler);
        expectNear(q * math::kForward, c.forward);
        expectNear(q * math::kUp, c.up);
    }
}

TEST(Transform, EulerReadsBackInRange) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    for (const auto& c : cases) {
        // Angles come back in the range from 0 up to 360, so -10 reads as 350 and 370 as 10. The
        // cases keep clear of a pitch of 90, where yaw and roll turn about the same axis.
        const Vec3 e = math::toEuler(math::fromEuler(c.in));
        expectNear(e, c.out);
        for (int i = 0; i < 3; ++i) {
            // A value a hair below zero would pass the comparison above, so the range is checked
            // apart.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Transform, LocalAndWorldPoseThroughParents) {
    World w;
    GameObject& parent = w.createObject("p");
    GameObject& child = w.createObject("c", &parent);
    parent.transform().setPosition({0, 0, 10});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 10 on Z.
    expectNear(child.transform().position(), {2, 0, 10});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(parent.transform().inverseTransformPoint({2, 0, 10}), {0, 0, 1});
    child.transform().setPosition({0, 0, 10});
    expectNear(child.transform().localPosition(), {0, 0, 0});
    child.transform().setEulerAngles({0, 0, 0});
    // Facing world +Z under a parent turned by 90 takes a local yaw of -90, read back as 270.
    expectNear(child.transform().localEulerAngles(), {0, 270, 0});
    const auto v = child.transform().version();
    // Moves along the child's own axes, which now match the world's. The parent's scale of 2 does
    // not stretch the step.
    child.transform().translate({0, 0, 1});
    EXPECT_GT(child.transform().version(), v);
    expectNear(child.transform().position(), {0, 0, 11});
}

TEST(Input, KeysLatchPerFrame) {
    World w;
    Input& in = w.input();
    in.setKey(Key::Escape, true);
    EXPECT_FALSE(in.getKey(Key::Escape)) << "raw input waits for the frame";
    w.step(0.02f);
    EXPECT_TRUE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getKey(Key::Escape));
    // The key is still held, but its press belongs to the frame before, so getKeyDown goes back to
    // false.
    w.step(0.02f);
    EXPECT_FALSE(in.getKeyDown(Key::Escape));
    EXPECT_TRUE(in.getKey(Key::Escape));
    in.setKey(Key::Escape, false);
    in.setAxis("Vertical", 1.0f);
    w.step(0.02f);
    EXPECT_TRUE(in.getKeyUp(Key::Escape));
    EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
    // An axis that was not set reads as zero.
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(keyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("Nope"), std::nullopt);
}

}  // namespace
}  // namespace pw
