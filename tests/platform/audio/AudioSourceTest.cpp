/*
 * Drives an AudioSource by stepping a World, and checks when it counts as playing, where its
 * position stands and what it records. The fixture holds one world and one source with playOnAwake
 * off and a one-second clip, so the position moves only after a test calls Play. Tests mostly step
 * 0.25 s at a time, and framesUntilSilent turns the rest of a clip into a number of frames. One
 * test builds its own world, because there the order of the components matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "TestNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw {
namespace {

// Name and length are enough here: the tests follow time and records, not sound.
ClipRef clipOf(const char* name, float length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : source(w.createObject("Speaker").addComponent<AudioSource>()) {
        source.playOnAwake = false;
        source.clip = clipOf("horn", 1.0f);
    }
    // Steps until the source falls silent; returns the number of frames, or -1 after limit.
    int framesUntilSilent(float dt, int limit = 1000) {
        // The check comes after the step, so a clip that runs out in the very first step gives 1.
        // The limit keeps a looping or paused source from hanging the test.
        for (int i = 1; i <= limit; ++i) {
            w.step(dt);
            if (!source.isPlaying()) return i;
        }
        return -1;
    }
    // Must stay declared before source: members are initialised in this order, and source refers
    // to a component that lives in this world.
    World w;
    AudioSource& source;
};

// The expected count is 1 / (0.25 * |pitch| * timeScale). Pitch 2 gives 2 frames, and pitch 0.5 or
// time scale 0.5 gives 8. Pitch -1 takes as long as pitch 1, which is 4.
struct PlaybackCase {
    float pitch, timeScale;
    int frames;  // of 0.25 s until a 1 s clip has run out
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlaybackCase.
void PrintTo(const PlaybackCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << ", time scale " << c.timeScale;
}

class AudioSourcePlayback : public AudioSourceTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(AudioSourcePlayback, NonLoopingClipStopsAfterItsLengthInScaledTime) {
    const PlaybackCase c = GetParam();
    source.pitch = c.pitch;
    w.setTimeScale(c.timeScale);
    source.Play();
    ASSERT_TRUE(source.isPlaying());
    EXPECT_EQ(framesUntilSilent(0.25f), c.frames);
    // Running out puts the position back to the start instead of leaving it at the clip's end.
    EXPECT_EQ(source.time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PitchAndTimeScale, AudioSourcePlayback,
                         ::testing::Values(PlaybackCase{1, 1, 4}, PlaybackCase{2, 1, 2}, PlaybackCase{0.5f, 1, 8},
                                           PlaybackCase{1, 0.5f, 8}, PlaybackCase{-1, 1, 4}),
                         test::PrintedName{});

TEST_F(AudioSourceTest, StandsStillAtTimeScaleZeroAndResumesAfter) {
    source.Play();
    w.step(0.25f);
    w.setTimeScale(0);
    // 200 steps are 50 s of unscaled time, far beyond the clip, so any leak of unscaled time would
    // end it.
    for (int i = 0; i < 200; ++i) w.step(0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
    w.setTimeScale(1);
    // 0.25 s was played before the stop, so 0.75 s remain: 3 frames.
    EXPECT_EQ(framesUntilSilent(0.25f), 3);
}

TEST_F(AudioSourceTest, SixtyFramesOfOneSixtiethEndAOneSecondClip) {
    source.Play();
    // 1/60 has no exact float value, so a plain running sum could end just short of 1 and cost a
    // 61st frame. The count has to be 60 all the same.
    EXPECT_EQ(framesUntilSilent(1.0f / 60.0f), 60);
}

// A component that plays the source from its own Update in the first frame.
class PlaysInUpdate : public Component {
public:
    AudioSource* target = nullptr;
    void Update() override {
        if (target && !done) target->Play();
        // Set even without a target, so target must be assigned before the first step or Play is
        // never called.
        done = true;
    }
    bool done = false;
};

TEST(AudioSourceFrames, ClipStartedDuringAFrameFirstAdvancesInTheNextFrame) {
    World w;
    GameObject& o = w.createObject("Speaker");
    auto& player = o.addComponent<PlaysInUpdate>();  // updates before the source
    auto& source = o.addComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clipOf("beep", 0.5f);
    player.target = &source;
    w.step(0.25f);  // Play happens here
    EXPECT_EQ(source.playCount(), 1);
    // The position goes 0, 0.25, 0.5 over the three frames. If the frame that called Play counted
    // too, the 0.5 s clip would already be over here.
    w.step(0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
    w.step(0.25f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
    source.loop = true;
    source.Play();
    // Six steps make 1.5 s, so the position wraps once and stands at 0.5. That leaves 0.5 s, or 2
    // frames, once looping is off.
    for (int i = 0; i < 6; ++i) w.step(0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    // Looping switched off mid-play: the current pass still runs to the end.
    source.loop = false;
    EXPECT_EQ(framesUntilSilent(0.25f), 2);
}

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthBesideTheMainClip) {
    // Looping concerns the main clip; the one-shot below still ends after its own 0.5 s.
    source.loop = true;
    source.volume = 0.5f;
    source.PlayOneShot(clipOf("click", 0.5f), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    w.step(0.25f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);  // the main clip never started
    w.step(0.25f);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.PlayOneShot(clipOf("click", 0.5f));
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_EQ(source.oneShotCount(), 2);
    EXPECT_EQ(source.lastPlayedClip(), "click");
    // Oldest first: click, horn, click. Both kinds of play share this list although they are
    // counted apart. The first volume is the source's 0.5 times the one-shot's 0.5, hence 0.25.
    ASSERT_EQ(source.history().size(), 3u);
    EXPECT_TRUE(source.history()[0].oneShot);
    EXPECT_FLOAT_EQ(source.history()[0].volume, 0.25f);
    EXPECT_FALSE(source.history()[1].oneShot);
    EXPECT_EQ(source.history()[1].clip, "horn");

    source.Stop();  // stops the one-shot too
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TakingTheClipAwaySilencesTheSource) {
    source.loop = true;
    source.Play();
    w.step(0.25f);
    source.clip = nullptr;
    // Checked without a step in between: the source falls silent as soon as the clip is gone.
    EXPECT_FALSE(source.isPlaying());
    // A new clip does not start by itself; it plays from its start when asked.
    source.clip = clipOf("jingle", 2.0f);
    // Without this the new clip would loop and framesUntilSilent would return -1 instead of 2.0 /
    // 0.25 = 8.
    source.loop = false;
    w.step(0.25f);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_EQ(framesUntilSilent(0.25f), 8);
    EXPECT_EQ(source.lastPlayedClip(), "jingle");
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
    source.Play();
    w.step(0.25f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // 2.5 s pass while paused, more than the whole clip, yet 0.75 s are still left afterwards.
    for (int i = 0; i < 10; ++i) w.step(0.25f);
    source.UnPause();
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
    EXPECT_EQ(framesUntilSilent(0.25f), 3);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeStartsAgainOnActivation) {
    source.playOnAwake = true;
    source.loop = true;
    GameObject& o = source.gameObject();
    // The flag was off until now, so it takes effect with this round trip: switching the object on
    // again is what starts the clip.
    o.setActive(false);
    o.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 1);
    o.setActive(false);
    EXPECT_FALSE(source.isPlaying());

    LogCapture log;
    // On an inactive object Play is refused with a single warning and does not raise the count.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
}

TEST_F(AudioSourceTest, ASpawnedCopyStartsSilentWithNoRecord) {
    source.loop = true;
    source.Play();
    // playOnAwake is off in the fixture, so the copy has no reason of its own to start. Settings
    // such as clip and loop carry over; playing state, counters and history do not.
    GameObject& copy = w.instantiate(source.gameObject());
    auto* copied = copy.getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_EQ(copied->playCount(), 0);
    EXPECT_TRUE(copied->history().empty());
    EXPECT_EQ(copied->clip, source.clip);
    EXPECT_TRUE(copied->loop);
}

TEST_F(AudioSourceTest, EffectiveVolumeFollowsListenerAndMute) {
    source.volume = 0.8f;
    w.setListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.4f);
    source.mute = true;
    EXPECT_EQ(source.effectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, HistoryKeepsTheLatestPlaysOnly) {
    // Ten plays past the limit drop out of the history, while the counter goes on counting them.
    for (size_t i = 0; i < AudioSource::kHistoryLimit + 10; ++i) source.PlayOneShot(source.clip);
    EXPECT_EQ(source.history().size(), AudioSource::kHistoryLimit);
    EXPECT_EQ(source.oneShotCount(), static_cast<int>(AudioSource::kHistoryLimit + 10));
}

}  // namespace
}  // namespace pw
