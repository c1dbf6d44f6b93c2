// The mouse through the window: a click at a window point reaches the menu button drawn there,
// whatever the window's size, and keys turn into the engine's keys and axes. Presses shorter
// than a frame still count, once each.
#include <gtest/gtest.h>

#include <sstream>

#include "Runner.h"
#include "ScriptParser.h"
#include "platform/app/AppServices.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "window/WindowInput.h"

namespace pw::runner {
namespace {

// The menu's play screen with the daily reward closed, as a player first sees it.
class MenuInWindow {
public:
    MenuInWindow() : runner_(options(), err_) {
        const int status =
            runner_.run(parseScript("start 0\nseconds 5.2\nclick Canvas/DailyReward/Close\nframes 2\n", "t"));
        EXPECT_EQ(status, 0) << err_.str();
    }
    World& world() { return *runner_.world(); }
    bool shows(const char* screen) { return world().find(screen, true)->activeInHierarchy(); }
    // What the window does between frames: hand over the queued input, then run the frame.
    void frames(WindowInput& input, int n) {
        for (int i = 0; i < n; ++i) {
            input.apply(world());
            world().step(1.0f / 60);
        }
    }

private:
    static RunOptions options() {
        RunOptions o;
        o.content = PARKWAY_CONTENT_DIR;
        return o;
    }
    std::ostringstream err_;
    Runner runner_;
};

struct Click {
    const char* name;
    float windowWidth, windowHeight, x, y;
};
void PrintTo(const Click& c, std::ostream* os) { *os << c.name; }

class WindowClick : public ::testing::TestWithParam<Click> {};

TEST_P(WindowClick, PressAndReleaseOverPlayOpensTheModeScreen) {
    MenuInWindow menu;
    ASSERT_FALSE(menu.shows("Canvas/ModeScreen"));
    const Click& c = GetParam();
    WindowInput input;
    // Both between two frames, as a quick click arrives.
    input.pointer(c.x, c.y, true, c.windowWidth, c.windowHeight);
    input.pointer(c.x, c.y, false, c.windowWidth, c.windowHeight);
    menu.frames(input, 3);
    EXPECT_TRUE(menu.shows("Canvas/ModeScreen"));
}

// Play sits at (640, 210) on the reference screen.
INSTANTIATE_TEST_SUITE_P(Windows, WindowClick,
                         ::testing::Values(Click{"ReferenceSize", 1280, 720, 640, 210},
                                           Click{"HalfSize", 640, 360, 320, 105},
                                           Click{"TallWindowWithBars", 1280, 1024, 640, 362}),
                         [](const ::testing::TestParamInfo<Click>& info) { return info.param.name; });

struct Slide {
    const char* name;
    float toX, toY;  // where the press on Play (640, 210) is lifted
};
void PrintTo(const Slide& s, std::ostream* os) {
    *os << s.name;
}

class WindowRelease : public ::testing::TestWithParam<Slide> {};

TEST_P(WindowRelease, AwayFromThePressedButtonClicksNothing) {
    MenuInWindow menu;
    WindowInput input;
    input.pointer(640, 210, true, 1280, 720);
    menu.frames(input, 2);
    input.pointer(GetParam().toX, GetParam().toY, false, 1280, 720);
    menu.frames(input, 3);
    EXPECT_FALSE(menu.shows("Canvas/ModeScreen")) << "Play clicked";
    EXPECT_FALSE(menu.shows("Canvas/SettingsScreen")) << "Settings clicked";
    EXPECT_TRUE(menu.shows("Canvas/PlayScreen"));
}

// Settings sits just below Play, at (640, 290).
INSTANTIATE_TEST_SUITE_P(Slides, WindowRelease,
                         ::testing::Values(Slide{"OntoTheBackdrop", 640, 560}, Slide{"OntoAnotherButton", 640, 290}),
                         [](const ::testing::TestParamInfo<Slide>& info) { return info.param.name; });

TEST(WindowTaps, EveryTapShorterThanAFrameCountsOnce) {
    World world;
    WindowInput input;
    // Forty taps of a millisecond all arrive between two frames, with a held key among them.
    input.key(SDL_SCANCODE_RETURN, true);
    for (int i = 0; i < 40; ++i) {
        input.key(SDL_SCANCODE_SPACE, true);
        input.key(SDL_SCANCODE_SPACE, true);  // a key repeat is no new press
        input.key(SDL_SCANCODE_SPACE, false);
    }
    int presses = 0, lifts = 0, framesDown = 0;
    for (int frame = 0; frame < 100; ++frame) {
        input.apply(world);
        world.step(1.0f / 60);
        presses += world.input().getKeyDown(Key::Space);
        lifts += world.input().getKeyUp(Key::Space);
        framesDown += world.input().getKey(Key::Space);
        EXPECT_TRUE(world.input().getKey(Key::Return)) << "frame " << frame;
    }
    EXPECT_EQ(presses, 40);
    EXPECT_EQ(lifts, 40);
    EXPECT_EQ(framesDown, 40);
}

TEST(WindowTaps, AShortEscapeLeavesTheSettingsAndAShortClickOpensThem) {
    MenuInWindow menu;
    WindowInput input;
    input.pointer(640, 290, true, 1280, 720);
    input.pointer(640, 290, false, 1280, 720);
    menu.frames(input, 3);
    ASSERT_TRUE(menu.shows("Canvas/SettingsScreen"));
    input.key(SDL_SCANCODE_ESCAPE, true);
    input.key(SDL_SCANCODE_ESCAPE, false);
    menu.frames(input, 3);
    EXPECT_FALSE(menu.shows("Canvas/SettingsScreen"));
    EXPECT_TRUE(menu.shows("Canvas/PlayScreen"));
    EXPECT_FALSE(menu.world().app().quitRequested()) << "one Escape went back twice";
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
