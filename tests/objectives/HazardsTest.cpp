// The time-trial clock text, the crash penalty and shake, and the flip watcher.
#include <gtest/gtest.h>

#include <string>

#include "menu/PrefKeys.h"
#include "objectives/CameraShake.h"
#include "objectives/fortimetrial.h"
#include "objectives/truckflip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"

namespace pw::test {
namespace {

// Exercises the countdown clock, the crash penalty with its camera shake, and the watcher for
// overturned vehicles, stepping small worlds at 60 frames per second. Scores and the game mode
// travel through the world's preferences, so a test sets them before the action and reads the
// score back afterwards. The flip watcher's verdict is read from the log.
constexpr float kFrame = 1.0f / 60;

TEST(Countdown, TextShowsHoursMinutesAndSecondsTruncated) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 3599.9 reads 0:59:59. 25 h and 61 s lose a full day and
    // read 1:01:01, and negative times read as zero.
    const Case cases[] = {
        {200, "0:03:20"},  {59.5f, "0:00:59"}, {150, "0:02:30"},        {0.99f, "0:00:00"},
        {3600, "1:00:00"}, {3599.9f, "0:59:59"}, {25 * 3600 + 61, "1:01:01"},  // hours wrap at a day
        {-0.4f, "0:00:00"}, {-75, "0:00:00"},                                // the overshoot never shows
    };
    for (const Case& c : cases) EXPECT_EQ(fortimetrial::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(Countdown, StopsKeepingTheTimeLeftAndStandsStillAtTimeScaleZero) {
    World world;
    GameObject& holder = world.createObject("Clock");
    Text& text = holder.addComponent<Text>();
    fortimetrial& clock = world.createObject("Trial").addComponent<fortimetrial>();
    clock.countdowntxt = &holder;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(clock.currenttime, 200);
    clock.setactivebool();
    // 3000 frames are 50 s, which takes the clock from 200 to 150. The 600 frames after the stop,
    // and the 600 at time scale zero, would each cost 10 s if the clock still ran.
    for (int i = 0; i < 50 * 60; ++i) world.step(kFrame);
    clock.setdeactivebool();
    for (int i = 0; i < 600; ++i) world.step(kFrame);
    EXPECT_NEAR(clock.currenttime, 150, 0.05f);
    clock.setactivebool();
    world.setTimeScale(0);
    for (int i = 0; i < 600; ++i) world.step(kFrame);
    EXPECT_NEAR(clock.currenttime, 150, 0.05f);
    // Because the text truncates, a clock at 149.99 would read 0:02:29, so this is stricter on the
    // low side than the tolerance above.
    EXPECT_EQ(text.text, "0:02:30");
}

// One row holds the starting score and the score expected after each of two shakes. 250 is taken
// while the score covers it: 300 drops to 50 and then stays at 50, and exactly 250 drops to 0.
struct ShakeCase {
    const char* name;
    int32_t mode, score;
    int32_t afterFirst, afterSecond;
    bool popup;
};

class CrashShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(CrashShake, ChargesThePenaltyShakesFifteenFramesAndShowsThePopupInCareer) {
    const ShakeCase& c = GetParam();
    World world;
    world.prefs().setInt(PrefKeys::kMode, c.mode);
    world.prefs().setInt(PrefKeys::kScore, c.score);
    GameObject& popup = world.createObject("Penalty");
    popup.setActive(false);
    GameObject& camera = world.createObject("Camera");
    camera.transform().setPosition({0, 5, -10});
    CameraShake& shake = camera.addComponent<CameraShake>();
    shake.scoreDeduction = &popup;
    world.step(kFrame);

    shake.DoShake();
    EXPECT_EQ(world.prefs().getInt(PrefKeys::kScore), c.afterFirst);
    EXPECT_EQ(popup.activeSelf(), c.popup);
    int frames = 0;
    // The frame cap ends the loop if the intensity never dies down; the count of 15 below then
    // fails instead of the test hanging.
    while (shake.intensity() > 1e-5f && frames < 100) {
        world.step(kFrame);
        ++frames;
        // The camera is displaced around its resting place and does not drift: each frame is
        // measured against the starting position.
        EXPECT_NEAR(glm::length(camera.transform().position() - Vec3(0, 5, -10)), 0, 0.31f);
    }
    EXPECT_EQ(frames, 15);
    EXPECT_TRUE(shake.Shaking);
    // Shaking is still set when the intensity has reached zero and is cleared one frame later, so
    // code waiting on the flag sees the end a frame late.
    world.step(kFrame);
    EXPECT_FALSE(shake.Shaking);
    if (c.popup) {
        EXPECT_GT(popup.transform().position().y, 5.0f) << "the pop-up rises while the shake lasts";
    }
    for (int i = 0; i < 61; ++i) world.step(kFrame);
    EXPECT_FALSE(popup.activeSelf());

    shake.DoShake();
    EXPECT_EQ(world.prefs().getInt(PrefKeys::kScore), c.afterSecond);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashShake,
                         ::testing::Values(ShakeCase{"Career300", 0, 300, 50, 50, true},
                                           ShakeCase{"Pro1000", 1, 1000, 750, 500, false},
                                           ShakeCase{"CareerExactly250", 0, 250, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashShake, EveryRiderCrashIsChargedOnceWhereverTheBikeHit) {
    World world;
    world.prefs().setInt(PrefKeys::kScore, 1000);
    GameObject& camera = world.createObject("Camera");
    CameraShake& shake = camera.addComponent<CameraShake>();
    MotorbikeRider& rider = world.createObject("Rider").addComponent<MotorbikeRider>();
    auto run = [&](float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) world.step(kFrame);
    };
    auto score = [&] { return world.prefs().getInt(PrefKeys::kScore); };
    // The rider is created after the camera and never handed to it, so the camera needs some
    // frames to find it and listen for crashes.
    run(0.1f);
    // A wall with no binding of its own: the camera charges the crash a moment later.
    rider.onCrash.emit();
    EXPECT_EQ(score(), 1000);
    run(0.3f);
    EXPECT_EQ(score(), 750);
    EXPECT_TRUE(shake.Shaking);
    // The crash barrier's own binding shook for this crash already: no second charge.
    run(2);
    rider.onCrash.emit();
    run(0.05f);
    // This direct call plays the part of the barrier's binding. It comes within the short delay
    // before the camera's own charge, so the two count as one crash and the score falls from 750
    // to 500, not to 250.
    shake.DoShake();
    run(0.5f);
    EXPECT_EQ(score(), 500);
    // Turned off, only the level's own bindings charge.
    shake.riderCrashes = false;
    rider.onCrash.emit();
    run(0.5f);
    EXPECT_EQ(score(), 500);
    // A camera removed before its rider leaves no handler behind that would reach it.
    world.destroy(camera);
    run(0.1f);
    rider.onCrash.emit();
    run(0.5f);
    // An empty handler list shows that the destroyed camera took its subscription with it; a
    // leftover one would be called with a dead object.
    EXPECT_EQ(rider.onCrash.size(), 0u);
    EXPECT_EQ(score(), 500);
}

TEST(FlipWatcher, OnlyAVehicleLyingOverForFourSecondsInARowFailsAProLevel) {
    EXPECT_TRUE(truckflip::tippedOver(90, 0));
    EXPECT_TRUE(truckflip::tippedOver(0, 180));
    // Angles run from 0 to 360, so 300 is a tilt of 60 to the other side. 60 either way is still
    // accepted, while 90 on one axis alone is enough to count as over.
    EXPECT_FALSE(truckflip::tippedOver(60, 300));
    EXPECT_FALSE(truckflip::tippedOver(30, 330));

    World world;
    world.prefs().setInt(PrefKeys::kMode, 1);
    GameObject& car = world.createObject("Car");
    car.setTag("Player");
    truckflip& watch = world.createObject("Watch").addComponent<truckflip>();
    LogCapture log;
    auto run = [&](float seconds, float roll) {
        car.transform().setRotation(math::fromEuler({0, 0, roll}));
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) world.step(kFrame);
    };
    run(10.1f, 0);  // the watcher looks for the vehicle 10 s in
    // Many short tilts over a level never add up.
    for (int i = 0; i < 5; ++i) {
        run(3, 90);
        run(0.5f, 0);
    }
    EXPECT_FALSE(log.contains("level fail due to rotation"));
    EXPECT_FLOAT_EQ(watch.flipTime, 0);
    run(4.2f, 170);
    EXPECT_TRUE(log.contains("level fail due to rotation"));

    // Career mode never fails on a flip.
    World career;
    career.prefs().setInt(PrefKeys::kMode, 0);
    GameObject& bike = career.createObject("Bike");
    bike.setTag("Player");
    bike.transform().setRotation(math::fromEuler({0, 0, 90}));
    career.createObject("Watch").addComponent<truckflip>();
    // The capture still holds the failure from the first world, which would make the last check
    // fail.
    log.clear();
    // 20 s cover the 10 s before the vehicle is looked up and leave well over four seconds with
    // the bike on its side.
    for (int i = 0; i < 20 * 60; ++i) career.step(kFrame);
    EXPECT_FALSE(log.contains("level fail due to rotation"));
}

}  // namespace
}  // namespace pw::test
