// The mouse through the window: a click at a window point reaches the menu button drawn there,
// whatever the window's size, and keys turn into the engine's keys and axes.
#include <gtest/gtest.h>

#include <sstream>

#include "Runner.h"
#include "ScriptParser.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "window/WindowInput.h"

namespace pw::runner {
namespace {

struct Click {
    const char* name;
    float windowWidth, windowHeight, x, y;
};
void PrintTo(const Click& c, std::ostream* os) { *os << c.name; }

class WindowClick : public ::testing::TestWithParam<Click> {};

TEST_P(WindowClick, PressAndReleaseOverPlayOpensTheModeScreen) {
    RunOptions options;
    options.content = PARKWAY_CONTENT_DIR;
    std::ostringstream err;
    Runner runner(options, err);
    ASSERT_EQ(runner.run(parseScript("start 0\nseconds 5.2\nclick Canvas/DailyReward/Close\nframes 2\n", "t")), 0)
        << err.str();
    World& world = *runner.world();
    ASSERT_FALSE(world.find("Canvas/ModeScreen", true)->activeInHierarchy());
    const Click& c = GetParam();
    WindowInput input;
    input.pointer(world, c.x, c.y, true, c.windowWidth, c.windowHeight);
    input.pointer(world, c.x, c.y, false, c.windowWidth, c.windowHeight);
    for (int i = 0; i < 3; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(world.find("Canvas/ModeScreen", true)->activeInHierarchy());
}

// Play sits at (640, 210) on the reference screen.
INSTANTIATE_TEST_SUITE_P(Windows, WindowClick,
                         ::testing::Values(Click{"ReferenceSize", 1280, 720, 640, 210},
                                           Click{"HalfSize", 640, 360, 320, 105},
                                           Click{"TallWindowWithBars", 1280, 1024, 640, 362}),
                         [](const ::testing::TestParamInfo<Click>& info) { return info.param.name; });

TEST(WindowRelease, AwayFromThePressedButtonDoesNotClickIt) {
    RunOptions options;
    options.content = PARKWAY_CONTENT_DIR;
    std::ostringstream err;
    Runner runner(options, err);
    ASSERT_EQ(runner.run(parseScript("start 0\nseconds 5.2\nclick Canvas/DailyReward/Close\nframes 2\n", "t")), 0);
    World& world = *runner.world();
    WindowInput input;
    input.pointer(world, 640, 210, true, 1280, 720);
    input.pointer(world, 640, 560, false, 1280, 720);  // dragged off onto the backdrop
    for (int i = 0; i < 3; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(world.find("Canvas/ModeScreen", true)->activeInHierarchy());
}

TEST(WindowKeys, ArrowsAndLettersDriveTheAxesAndTheTiltEases) {
    World world;
    WindowInput input;
    input.apply(world);
    world.step(1.0f / 60);
    EXPECT_EQ(world.input().getAxis("Vertical"), 0);  // untouched: nothing written
    input.key(SDL_SCANCODE_UP, true);
    input.key(SDL_SCANCODE_A, true);
    input.key(SDL_SCANCODE_E, true);
    input.apply(world);
    world.step(1.0f / 60);
    EXPECT_EQ(world.input().getAxis("Vertical"), 1);
    EXPECT_EQ(world.input().getAxis("Horizontal"), -1);
    EXPECT_TRUE(world.input().getKey(Key::UpArrow));
    EXPECT_TRUE(world.input().getKey(Key::A));
    const float firstTilt = world.input().getAxis("Tilt");
    EXPECT_GT(firstTilt, 0);
    EXPECT_LT(firstTilt, 1) << "a device is turned, not flipped";
    input.key(SDL_SCANCODE_UP, false);
    input.key(SDL_SCANCODE_S, true);
    input.apply(world);
    world.step(1.0f / 60);
    EXPECT_EQ(world.input().getAxis("Vertical"), -1);
    EXPECT_FALSE(world.input().getKey(Key::UpArrow));
    EXPECT_GT(world.input().getAxis("Tilt"), firstTilt);
}

}  // namespace
}  // namespace pw::runner
