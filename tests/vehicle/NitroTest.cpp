// The two nitro boosts: when they engage, how the points drain and refill, the push, the
// camera lens and the GUI overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "platform/ui/GuiPass.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "vehicle/NitroScript.h"
#include "vehicle/nossystem.h"

namespace pw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct NosRig {
    World world;
    GameObject& car = world.createObject("Car");
    Rigidbody& body = car.addComponent<Rigidbody>();
    GameObject& flame = world.createObject("Flame", &car);
    Image& gauge = world.createObject("Gauge").addComponent<Image>();
    nossystem& nos = car.addComponent<nossystem>();
    NosRig() {
        body.useGravity = false;
        nos.Lnitro = &flame;
        nos.nosUI = &gauge;
        nos.NosRegenarationRate = 1;
        world.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
};

TEST(nossystem, ButtonBoostsDrainsAndStopsAtTheLastPointUntilPressedAgain) {
    NosRig rig;
    rig.nos.nosOn();
    rig.frames(60);  // 30 points a second
    EXPECT_NEAR(rig.nos.nospoints, 70, 0.6f);
    EXPECT_TRUE(rig.flame.activeSelf());
    EXPECT_GT(rig.body.velocity().z, 0.1f);  // pushed along the car's forward
    EXPECT_FLOAT_EQ(rig.gauge.fill(), 1);    // saturates down to 10 points
    rig.frames(140);
    EXPECT_FALSE(rig.nos.nitroboost);  // ran dry at <= 1 point: off, though the button is held
    EXPECT_LT(rig.nos.nospoints, 10);
    EXPECT_NEAR(rig.gauge.fill(), rig.nos.nospoints / 10, 1e-4f);
    // Refill, with the button still held: about 0.08 a frame (rate 1).
    const float before = rig.nos.nospoints;
    rig.frames(10);
    EXPECT_NEAR(rig.nos.nospoints - before, 10 * (0.03f + 0.05f / (1 + 0.03f * kFrame)), 1e-3f);
    EXPECT_FALSE(rig.nos.nitroboost);
    rig.nos.nosOff();
    rig.nos.nosOn();
    rig.frames(1);
    EXPECT_TRUE(rig.nos.nitroboost);
}

TEST(nossystem, LeftShiftBoostsOnlyWhileTheButtonIsHeld) {
    NosRig rig;
    rig.world.input().setKey(Key::LeftShift, true);
    rig.frames(10);
    EXPECT_FALSE(rig.nos.nitroboost);
    // One refill of about 0.08 took it just past the maximum; after that refilling stops.
    EXPECT_NEAR(rig.nos.nospoints, 100.08f, 1e-3f);
    rig.nos.engine = true;  // the button is down
    rig.nos.nospoints = 1;  // Left Shift still boosts at exactly 1
    rig.frames(1);
    EXPECT_TRUE(rig.nos.nitroboost);
    EXPECT_FLOAT_EQ(rig.nos.nospoints, 0.5f);
    rig.frames(1);
    EXPECT_FALSE(rig.nos.nitroboost);
    EXPECT_GE(rig.nos.nospoints, 0);  // drained to 0 at most, never below
}

TEST(nossystem, APausedFrameAddsNoInfinitePoints) {
    NosRig rig;
    rig.nos.NosRegenarationRate = 0;
    rig.nos.nospoints = 50;
    rig.world.setTimeScale(0);
    rig.frames(3);
    EXPECT_TRUE(std::isfinite(rig.nos.nospoints));
}

struct NitroRig {
    World world;
    GameObject& camObj = world.createObject("Main Camera");
    Camera& lens = camObj.addComponent<Camera>();
    GameObject& car = world.createObject("Car");
    Rigidbody& body = car.addComponent<Rigidbody>();
    GameObject& rig = world.createObject("CameraRig", &car);
    GameObject& left = world.createObject("L", &car);
    Renderer& flame = left.addComponent<Renderer>();
    NitroScript& nitro = car.addComponent<NitroScript>();
    NitroRig() {
        camObj.setTag("MainCamera");
        body.useGravity = false;
        rig.transform().setLocalPosition({0, 2, -6});
        nitro.Cam = &rig;
        nitro.lnitro = &left;
        world.step(kFrame);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
};

TEST(NitroScript, NeedsWAndLeftShiftThenZoomsShakesAndFadesIn) {
    NitroRig r;
    r.world.input().setKey(Key::LeftShift, true);
    r.frames(10);
    EXPECT_FALSE(r.nitro.NitroBoost);  // never without W
    r.world.input().setKey(Key::W, true);
    r.frames(60);
    EXPECT_TRUE(r.nitro.NitroBoost);
    EXPECT_NEAR(r.nitro.NosPoints, 70, 0.6f);
    EXPECT_TRUE(r.flame.enabled());
    EXPECT_GT(r.lens.fieldOfView, 80);
    EXPECT_GT(glm::length(r.rig.transform().localPosition() - Vec3{0, 2, -6}), 0.0f);
    EXPECT_GT(r.body.velocity().z, 0.1f);  // along the main camera's forward (+Z)
    EXPECT_GT(r.nitro.fadeDir, 0);
    const GuiFrame& gui = r.world.gui().lastFrame();
    ASSERT_GE(gui.items.size(), 2u);
    EXPECT_NEAR(gui.items[0].rect.width, r.nitro.NosPoints * 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(gui.items[0].rect.y, 720 - 385);

    r.world.input().setKey(Key::LeftShift, false);
    r.frames(1);
    EXPECT_FALSE(r.nitro.NitroBoost);
    EXPECT_FALSE(r.flame.enabled());
    r.frames(600);
    EXPECT_NEAR(r.lens.fieldOfView, 60, 0.5f);
    EXPECT_NEAR(glm::length(r.rig.transform().localPosition() - Vec3{0, 2, -6}), 0.0f, 1e-3f);
}

TEST(NitroScript, TheOverlayStartsVisibleAndFadesAtItsSpeed) {
    NitroRig r;
    r.frames(59);  // one second of overlay passes, the first one included
    EXPECT_NEAR(r.nitro.alpha, 1 - 0.3f, 0.01f);
    const GuiFrame& gui = r.world.gui().lastFrame();
    ASSERT_GE(gui.items.size(), 2u);
    EXPECT_NEAR(gui.items[1].color.a, r.nitro.alpha, 1e-4f);
    EXPECT_EQ(gui.items[1].depth, -1000);
    EXPECT_FLOAT_EQ(gui.items[1].rect.width, 1280);
}

}  // namespace
}  // namespace pw::test
