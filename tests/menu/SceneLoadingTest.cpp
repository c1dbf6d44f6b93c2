// The load-progress figure and the routine that advances it.
#include <gtest/gtest.h>

#include "menu/SceneLoading.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

TEST(SceneLoading, LoadDoneInFirstFrameJumpsTo100) {
    const auto s = SceneLoading::advance(0.0f, true);
    EXPECT_FLOAT_EQ(s.counter, 100.0f);
    EXPECT_TRUE(s.finished);
}

TEST(SceneLoading, FigureCreepsFastThenSlowAndJumpsWhenDone) {
    float counter = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const auto s = SceneLoading::advance(counter, false);
            ASSERT_FALSE(s.finished);
            counter = s.counter;
        }
    };
    frames(120);
    EXPECT_EQ(counter, 60.0f);  // 0.5 is exact in binary: no drift
    frames(60);
    EXPECT_NEAR(counter, 63.0f, 1e-3);
    const auto last = SceneLoading::advance(counter, true);  // done at frame 181
    EXPECT_EQ(last.counter, 100.0f);
    EXPECT_TRUE(last.finished);
}

TEST(SceneLoading, StepSizesByBand) {
    const std::pair<float, float> cases[] = {{0, 0.5f},   {59.9f, 0.5f},     {60, 0.05f}, {79.99f, 0.05f},
                                             {80, 0.01f}, {99.995f, 0.005f}, {100, 0}};
    for (const auto& [from, by] : cases)
        EXPECT_NEAR(SceneLoading::advance(from, false).counter - from, by, 1e-4) << from;
}

TEST(SceneLoading, FigureNeverPasses100WhileTheLoadRuns) {
    float counter = 0;
    for (int i = 0; i < 10000; ++i) counter = SceneLoading::advance(counter, false).counter;
    EXPECT_LE(counter, 100.0f);
    EXPECT_GT(counter, 99.0f);
}

struct Owner : Component {};

TEST(SceneLoading, RoutineEndsAtOnceWithoutALoad) {
    World world;
    auto& owner = world.createObject("owner").addComponent<Owner>();
    float counter = 12.0f;
    std::shared_ptr<LoadOperation> none;
    const RoutineId id = owner.StartCoroutine(SceneLoading::showProgress(counter, none));
    world.step(1.0f / 60);
    EXPECT_EQ(world.routineState(id), RoutineState::Finished);
    EXPECT_EQ(counter, 12.0f);
}

}  // namespace
}  // namespace pw::test
