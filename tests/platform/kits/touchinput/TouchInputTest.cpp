// On-screen controls feed the virtual axes while held; the joystick's rim and dead zone.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/touchinput/TouchAxisButton.h"
#include "platform/kits/touchinput/TouchJoystick.h"
#include "platform/kits/touchinput/TouchTilt.h"
#include "platform/ui/Slider.h"

namespace pw {
namespace {

// These tests act on on-screen controls, step the world and read the virtual axes they feed. A
// control adds its value for as long as it is held or shown, the total on an axis is clamped, and
// hiding or releasing a control takes its share away. The expected values depend on a step between
// the action and the reading.
constexpr float kFrame = 1.0f / 60;

TEST(TouchInput, HeldControlsAddToTheDriversAxisAndLetGoWhenHidden) {
    World w;
    auto& gas = w.createObject("Gas").addComponent<TouchAxisButton>();
    auto& brake = w.createObject("Brake").addComponent<TouchAxisButton>();
    brake.value = -1;
    // The rows share one world and build on each other, so their order matters. Gas gives 1, brake
    // brings it to 1 - 1 = 0, and with the brake up the driver's 0.5 makes 1.5, clamped to 1.
    // Hiding the gas leaves the driver's 0.5.
    struct Step {
        const char* what;
        void (*act)(TouchAxisButton&, TouchAxisButton&, World&);
        float vertical;
    } steps[] = {
        {"gas held", [](auto& g, auto&, auto&) { g.PointerDown(); }, 1},
        {"gas and brake cancel", [](auto&, auto& b, auto&) { b.PointerDown(); }, 0},
        {"driver adds, clamped", [](auto&, auto& b, auto& world) { b.PointerUp(); world.input().setAxis("Vertical", 0.5f); }, 1},
        {"gas hidden lets go", [](auto& g, auto&, auto&) { g.gameObject().setActive(false); }, 0.5f},
        {"a hidden pedal cannot be pressed", [](auto& g, auto&, auto&) { g.PointerDown(); }, 0.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(gas, brake, w);
        w.step(kFrame);
        EXPECT_FLOAT_EQ(w.input().getAxis("Vertical"), s.vertical);
    }
}

TEST(TouchInput, JoystickStopsAtTheRimAndCutsTheDeadZone) {
    World w;
    GameObject& o = w.createObject("Stick");
    auto& stick = o.addComponent<TouchJoystick>();
    stick.verticalAxis = "Vertical";
    auto& right = w.createObject("Right").addComponent<Slider>();
    auto& left = w.createObject("Left").addComponent<Slider>();
    // The sliders split the horizontal axis: right shows its positive part and left the size of
    // its negative part, so at least one of them is 0.
    stick.rightSlider = Weak<Slider>(&right);
    stick.leftSlider = Weak<Slider>(&left);
    // The figures fit a rim of 100 pixels and a dead zone of 0.1 cut from each axis separately,
    // the rest stretched back to 0..1. An offset of 55 gives (0.55 - 0.1) / 0.9 = 0.5. For (-60,
    // 80), whose length is exactly 100, the axes give 0.5 / 0.9 = 0.5556 and 0.7 / 0.9 = 0.7778,
    // and the vertical sign flips because pixels run downwards.
    struct Case {
        Vec2 offset;  // pixels, y down
        float h, v, right, left;
    } cases[] = {
        {{0, 0}, 0, 0, 0, 0},
        {{8, -5}, 0, 0, 0, 0},          // inside the dead zone
        {{55, 0}, 0.5f, 0, 0.5f, 0},    // past it, stretched
        {{300, 0}, 1, 0, 1, 0},         // held at the rim
        {{0, -100}, 0, 1, 0, 0},        // up on screen is +1
        {{-60, 80}, -0.5556f, -0.7778f, 0, 0.5556f},  // a diagonal at the rim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        // Each row presses at a new offset without a release in between, so a result must not
        // depend on the row before.
        stick.press(c.offset);
        w.step(kFrame);
        EXPECT_NEAR(w.input().getAxis("Horizontal"), c.h, 1e-3f);
        EXPECT_NEAR(w.input().getAxis("Vertical"), c.v, 1e-3f);
        EXPECT_NEAR(right.value, c.right, 1e-3f);
        EXPECT_NEAR(left.value, c.left, 1e-3f);
    }
    stick.release();
    w.step(kFrame);
    EXPECT_FLOAT_EQ(w.input().getAxis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(left.value, 0);
}

TEST(TouchInput, TiltFeedsItsAxisOnlyWhileShown) {
    World w;
    GameObject& o = w.createObject("Tilt");
    auto& tilt = o.addComponent<TouchTilt>();
    // The reading is multiplied by this and then clamped: 0.3 gives 0.6, while -0.9 gives -1.8 and
    // is held at -1.
    tilt.sensitivity = 2;
    w.input().setTilt(0.3f);
    w.step(kFrame);  // latched now, fed into the axis for the next frame
    w.step(kFrame);
    EXPECT_NEAR(w.input().getAxis("Tilt"), 0.6f, 1e-5f);
    // A reading that is not a number must come out as 0, and must not spoil the valid reading that
    // follows.
    w.input().setTilt(std::numeric_limits<float>::quiet_NaN());
    w.step(kFrame);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(w.input().getAxis("Tilt"), 0);
    w.input().setTilt(-0.9f);
    w.step(kFrame);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(w.input().getAxis("Tilt"), -1);
    o.setActive(false);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(w.input().getAxis("Tilt"), 0);
}

}  // namespace
}  // namespace pw
