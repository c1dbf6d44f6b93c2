// Indicator blinking, front lights and the vehicle sounds, on a vehicle built in the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "vehicle/LightController.h"

namespace pw::test {
namespace {

// Fifty steps per second; the expected times below are multiples of this step.
constexpr float kFrame = 0.02f;

// The length matters more than the sound here, as it decides when a one-shot source is finished
// and may be removed.
ClipRef clip(const std::string& name, float length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

// World is declared first because the object references are initialised from it. Lamps and sounds
// are all children of the vehicle, so the helpers tell them apart by their AudioSource.
struct Lights : ::testing::Test {
    World world;
    GameObject& vehicle = world.createObject("vehicle");
    GameObject& left = world.createObject("leftInd", &vehicle);
    GameObject& right = world.createObject("rightInd", &vehicle);
    GameObject& front = world.createObject("frontLights", &vehicle);
    LightController& lights = vehicle.addComponent<LightController>();

    Lights() {
        // All lamps start dark, so one found lit later was switched on by the test or the
        // controller.
        left.setActive(false);
        right.setActive(false);
        front.setActive(false);
        lights.leftInd = &left;
        lights.rightInd = &right;
        lights.frontLights = &front;
        lights.indicatorClip = clip("tick", 0.4f);
        lights.hornClip = clip("horn", 1.0f);
        lights.windShieldClip = clip("wiper", 2.0f);
        lights.parkClip = clip("park", 1.0f);
        lights.lightsOnClip = clip("lightsOn", 0.3f);
        lights.brakeClip = clip("brake", 0.5f);
        lights.reverseClip = clip("reverse", 0.6f);
        for (int i = 0; i < 5; ++i) lights.radioChatterClips.push_back(clip("chatter" + std::to_string(i), 1.0f));
        // A place away from the origin, so that the horn test can tell a sound put at the vehicle
        // from one left at zero.
        vehicle.transform().setPosition({3, 0, 7});
        // Start has to run before a test presses anything; each test body therefore begins one
        // frame in.
        world.step(kFrame);  // Start
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    // An object marked for removal can still be found until the world steps. Treating it as absent
    // lets a test check a stopped sound straight after the call.
    AudioSource* sound(const std::string& name) const {
        GameObject* o = vehicle.findChild(name);
        return o && !o->removalPending() ? o->getComponent<AudioSource>() : nullptr;
    }
    // Counts the vehicle's direct children that carry a source, leaving out those already marked
    // for removal.
    int soundChildren() const {
        int n = 0;
        for (GameObject* c : vehicle.children())
            if (!c->removalPending() && c->getComponent<AudioSource>()) ++n;
        return n;
    }
};

// The lamp changes at 1.0, 1.5 and 2.0 s after the press. It is still dark after 49 steps, and the
// 50th lights it.
TEST_F(Lights, LeftIndicatorBlinksFromOneSecondEveryHalfSecond) {
    lights.leftIndOn();
    EXPECT_EQ(lights.indicatorState, IndState::LeftInd);
    run(0.98f);  // first blink step 1 s after the start
    EXPECT_FALSE(left.activeSelf());
    run(0.02f);
    EXPECT_TRUE(left.activeSelf());
    run(0.5f);
    EXPECT_FALSE(left.activeSelf());
    run(0.5f);
    EXPECT_TRUE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
}

TEST_F(Lights, SecondPressSwitchesOffHidesLampAndStopsTick) {
    lights.leftIndOn();
    ASSERT_NE(sound("indicatorSound"), nullptr);
    EXPECT_TRUE(sound("indicatorSound")->isPlaying());
    EXPECT_TRUE(sound("indicatorSound")->loop);
    run(1.0f);
    ASSERT_TRUE(left.activeSelf());
    lights.leftIndOn();
    EXPECT_EQ(lights.indicatorState, IndState::None);
    EXPECT_FALSE(left.activeSelf());
    // The reference is empty at once, but the object itself goes only with the next world step,
    // hence the step before the child is looked up.
    EXPECT_FALSE(lights.indicatorSource);
    world.step(kFrame);
    EXPECT_EQ(vehicle.findChild("indicatorSound"), nullptr);
    // Long enough for several more blink steps, so a blink timer that survived the second press
    // would have had time to run.
    run(2.0f);
    EXPECT_FALSE(left.activeSelf());
}

TEST_F(Lights, SwitchingSidesFreezesTheOldLampAndKeepsTheTick) {
    lights.leftIndOn();
    run(1.0f);
    ASSERT_TRUE(left.activeSelf());
    AudioSource* tick = sound("indicatorSound");
    lights.rightIndOn();
    EXPECT_EQ(lights.indicatorState, IndState::RightInd);
    run(2.0f);
    EXPECT_TRUE(left.activeSelf());  // keeps the state it had
    EXPECT_EQ(sound("indicatorSound"), tick);
    EXPECT_EQ(soundChildren(), 1);
    // One start in total: changing sides keeps the same source playing instead of restarting it.
    EXPECT_EQ(tick->playCount(), 1);
}

// Left starts dark and right lit. If each lamp were simply inverted they would stay opposite for
// good; instead both must take one shared state, on at 1.0 s and off at 1.5 s.
TEST_F(Lights, HazardLightsBlinkTogetherAndSwitchOffBoth) {
    right.setActive(true);  // out of step at the moment the hazard lights go on
    lights.doubleIndicators();
    run(1.0f);
    EXPECT_TRUE(left.activeSelf());
    EXPECT_TRUE(right.activeSelf());
    run(0.5f);
    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
    // Brings both lamps back on at 2.0 s, so the second press has something to switch off.
    run(0.5f);
    lights.doubleIndicators();
    EXPECT_EQ(lights.indicatorState, IndState::None);
    EXPECT_FALSE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());
    EXPECT_FALSE(lights.indicatorSource);
}

// Three seconds of steps at scale zero use up none of the first one-second wait, which then runs
// in full once the scale is back at 1.
TEST_F(Lights, BlinkingStandsStillAtTimeScaleZero) {
    lights.leftIndOn();
    world.setTimeScale(0);
    run(3.0f);
    EXPECT_FALSE(left.activeSelf());
    world.setTimeScale(1);
    run(1.0f);
    EXPECT_TRUE(left.activeSelf());
}

// Both presses fall within one frame while the 0.3 s clip plays: the light follows each press, the
// sound does not. After 0.4 s the source has removed itself.
TEST_F(Lights, FrontLightsToggleWithOneLightsOnSound) {
    lights.frontLightsToggle();
    EXPECT_TRUE(lights.isLightOn);
    EXPECT_TRUE(front.activeSelf());
    lights.frontLightsToggle();  // while the first sound still plays: no second one
    EXPECT_FALSE(lights.isLightOn);
    EXPECT_FALSE(front.activeSelf());
    EXPECT_EQ(soundChildren(), 1);
    run(0.4f);
    EXPECT_EQ(sound("lightsOnSound"), nullptr);
}

TEST_F(Lights, HornPlaysOnceAtATimeAndRemovesItself) {
    lights.playHornSound();
    AudioSource* horn = sound("hornSound");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->spatialBlend, 1);
    EXPECT_EQ(horn->minDistance, 5);
    EXPECT_EQ(horn->volume, 1);
    EXPECT_EQ(horn->gameObject().transform().position(), vehicle.transform().position());
    lights.playHornSound();
    EXPECT_EQ(soundChildren(), 1);
    // Two frames longer than the 1 s clip, which leaves time for the finished source to be
    // removed. After that a new press is accepted again.
    run(1.04f);
    EXPECT_EQ(sound("hornSound"), nullptr);
    lights.playHornSound();
    EXPECT_NE(sound("hornSound"), nullptr);
}

// The first press starts a loop and the second ends it. Five seconds outlast both clips, 2.0 and
// 0.6 s, so surviving that long proves the looping.
TEST_F(Lights, WiperAndReverseToggle) {
    for (const char* name : {"windShieldSound", "reverseSound"}) {
        const bool wiper = std::string(name) == "windShieldSound";
        // Chooses the call that matches the name under test, so both sounds go through the same
        // checks.
        auto press = [&] { wiper ? lights.playWiperSound() : lights.playReverseSound(); };
        press();
        ASSERT_NE(sound(name), nullptr) << name;
        EXPECT_TRUE(sound(name)->loop);
        run(5.0f);  // loops on, never removed by itself
        ASSERT_NE(sound(name), nullptr) << name;
        EXPECT_TRUE(sound(name)->isPlaying());
        press();
        EXPECT_EQ(sound(name), nullptr) << name;
        world.step(kFrame);
        EXPECT_EQ(soundChildren(), 0) << name;
    }
}

TEST_F(Lights, BrakeIsAudibleOncePerPress) {
    lights.playBrakeSound();
    ASSERT_NE(sound("brakeSound"), nullptr);
    EXPECT_GT(sound("brakeSound")->effectiveVolume(), 0.0f);
    lights.playBrakeSound();
    EXPECT_EQ(soundChildren(), 1);
    // The 0.5 s clip ends at step 25 and this runs 27.
    run(0.54f);
    EXPECT_EQ(soundChildren(), 0);
}

// Unlike the horn, a call while the sound plays replaces the source and begins again.
TEST_F(Lights, ParkSoundRestartsOnEveryCall) {
    lights.playParkSound();
    AudioSource* first = sound("parkSound");
    run(0.5f);
    lights.playParkSound();
    AudioSource* second = sound("parkSound");
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared. No step has run since the second call, so the first object
    // is at most waiting for removal.
    EXPECT_NE(second, first);
    world.step(kFrame);
    EXPECT_EQ(soundChildren(), 1);
    // With the single step above, this is 1.04 s after the second call, enough for the full 1 s
    // clip.
    run(1.02f);
    EXPECT_EQ(soundChildren(), 0);
}

// Six rounds over five clips, so the last wraps round to chatter0. If the ignored second call
// moved the counter, every other clip would be skipped.
TEST_F(Lights, RadioChatterCyclesThroughFiveClips) {
    std::vector<std::string> played;
    for (int i = 0; i < 6; ++i) {
        lights.playRadioChatter();
        lights.playRadioChatter();  // still talking: ignored, counter unchanged
        ASSERT_NE(sound("radioChatter"), nullptr);
        played.push_back(sound("radioChatter")->lastPlayedClip());
        run(1.04f);
        ASSERT_EQ(sound("radioChatter"), nullptr);
    }
    EXPECT_EQ(played,
              (std::vector<std::string>{"chatter0", "chatter1", "chatter2", "chatter3", "chatter4", "chatter0"}));
}

// Slots 2, 3 and 4 no longer exist, yet calls for them still advance the counter in silence. Five
// calls take it from 0 through 4 and back to 0, so the sixth plays chatter0.
TEST_F(Lights, RadioChatterWithMissingClipsSkipsThem) {
    lights.radioChatterClips.resize(2);
    for (int i = 0; i < 5; ++i) {
        lights.playRadioChatter();
        run(1.04f);
    }
    EXPECT_EQ(lights.radioChatterCounter, 0);
    lights.playRadioChatter();
    ASSERT_NE(sound("radioChatter"), nullptr);
    EXPECT_EQ(sound("radioChatter")->lastPlayedClip(), "chatter0");
}

TEST_F(Lights, SoundOffKeepsLampsAndLightsButMakesNoSound) {
    // A stored 1 means sound off. It is set after Start has run, so the controller has to read it
    // when a sound is asked for.
    world.prefs().setInt("Sound", 1);
    lights.leftIndOn();
    lights.frontLightsToggle();
    lights.playHornSound();
    lights.playWiperSound();
    lights.playRadioChatter();
    lights.playParkSound();
    lights.playBrakeSound();
    lights.playReverseSound();
    // One second reaches the first blink step, showing that the lamp's timer does not depend on
    // the tick sound.
    run(1.0f);
    EXPECT_TRUE(left.activeSelf());
    EXPECT_TRUE(front.activeSelf());
    EXPECT_EQ(soundChildren(), 0);
}

}  // namespace
}  // namespace pw::test
