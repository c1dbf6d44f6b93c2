// However small the fixed step or slow the frame, one frame runs a bounded number of fixed steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/World.h"

namespace pw {
namespace {

struct FixedCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct FrameBounds : ::testing::Test {
    World world;
    FixedCounter* counter = nullptr;
    void SetUp() override {
        GameObject& o = world.createUnbuilt("counter");
        counter = &o.addComponent<FixedCounter>();
        world.activateTree(o);
    }
};

TEST_F(FrameBounds, FixedStepIsClampedToASaneRange) {
    const std::pair<float, float> cases[] = {
        {1e-30f, World::kMinFixedDeltaTime}, {1e-11f, World::kMinFixedDeltaTime}, {0.0f, World::kMinFixedDeltaTime},
        {-1.0f, World::kMinFixedDeltaTime},  {0.02f, 0.02f},                        {5.0f, World::kMaxFixedDeltaTime},
        {std::numeric_limits<float>::quiet_NaN(), 0.02f},
    };
    for (const auto& [given, expected] : cases) {
        SCOPED_TRACE(given);
        world.setFixedDeltaTime(given);
        EXPECT_EQ(world.fixedDeltaTime(), expected);
    }
}

// A long frame (a stall, a debugger stop) feeds the fixed steps at most the maximum delta time.
TEST_F(FrameBounds, SlowFrameRunsAtMostMaximumDeltaTimeOfFixedSteps) {
    world.setFixedDeltaTime(1e-30f);
    world.step(10.0f);
    const int bound = static_cast<int>(std::ceil(world.maximumDeltaTime() / world.fixedDeltaTime())) + 1;
    EXPECT_GT(counter->steps, 0);
    EXPECT_LE(counter->steps, bound);
    EXPECT_NEAR(world.time(), 10.0, 1e-6);  // game time itself is not cut

    counter->steps = 0;
    world.setFixedDeltaTime(0.02f);
    world.setMaximumDeltaTime(0.1f);
    for (int i = 0; i < 5; ++i) world.step(1.0f);
    EXPECT_GE(counter->steps, 5 * 4);
    EXPECT_LE(counter->steps, 5 * 6);
    // Normal frames are untouched.
    counter->steps = 0;
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    EXPECT_NEAR(counter->steps, 50, 1);
}

}  // namespace
}  // namespace pw
