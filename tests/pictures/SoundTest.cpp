// The window's sound: what a source sounds like from the camera, the voice mixing, and the
// generated clips that stand in for recordings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "window/SoundClips.h"
#include "window/SoundMixer.h"

namespace pw::runner {
namespace {

// Checks the sound code at three levels without opening an audio device: the left and right gain
// of a single source, the sum of several voices, and the generated clips themselves. The gain
// cases are a table run through one parameterised test, with the near and far distances fixed at 2
// and 100. The mixing tests feed flat clips into a voice bank and read the interleaved stereo
// output, so each expected value is a plain sum of gains.
struct Heard {
    const char* name;
    float blend, distance, pan;
    float left, right;
};
void PrintTo(const Heard& h, std::ostream* os) { *os << h.name; }

class SpatialGain : public ::testing::TestWithParam<Heard> {};

TEST_P(SpatialGain, FollowsDistanceAndSide) {
    const Heard& h = GetParam();
    const StereoGain g = spatialGain(h.blend, 2, 100, h.distance, h.pan);
    EXPECT_NEAR(g.left, h.left, 1e-4);
    EXPECT_NEAR(g.right, h.right, 1e-4);
}

// The last row combines both effects. At distance 4 the falloff is 2/4 = 0.5, and half blending
// brings that to 0.75. The pan of -1 is halved too, so the right side keeps half of 0.75, which is
// 0.375.
INSTANTIATE_TEST_SUITE_P(
    Sources, SpatialGain,
    ::testing::Values(Heard{"FlatIgnoresDistance", 0, 50, 1, 1, 1}, Heard{"InsideMinDistance", 1, 1, 0, 1, 1},
                      Heard{"TwiceMinDistanceIsHalf", 1, 4, 0, 0.5f, 0.5f}, Heard{"PastMaxDistanceIsSilent", 1, 150, 0, 0, 0},
                      Heard{"HardRight", 1, 1, 1, 0, 1}, Heard{"HalfBlendedLeft", 0.5f, 4, -1, 0.75f, 0.375f}),
    [](const ::testing::TestParamInfo<Heard>& info) { return info.param.name; });

// Every sample is 0.1, so a mixed value shows directly which voices sounded, wherever in the clip
// they were.
Samples ramp(size_t n) {
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = 0.1f;
    return std::make_shared<const std::vector<float>>(std::move(s));
}

TEST(VoiceBank, OneShotsEndLoopsGoOnAndPitchSpeedsThemUp) {
    VoiceBank bank;
    const uint64_t once = bank.start({ramp(100), 0, 1, 1, 1, false});
    const uint64_t fast = bank.start({ramp(100), 0, 2, 1, 0, false});
    const uint64_t looped = bank.start({ramp(100), 0, 1, 0, 1, true});
    std::vector<float> out(2 * 60);
    bank.mix(out.data(), 60);
    EXPECT_NEAR(out[0], 0.2f, 1e-5);  // left: once + fast
    EXPECT_NEAR(out[1], 0.2f, 1e-5);  // right: once + looped
    EXPECT_FALSE(bank.playing(fast)) << "at pitch 2, 100 samples last 50 frames";
    EXPECT_TRUE(bank.playing(once));
    // By the end of this second block `once` has run out after 40 more frames, while the loop has
    // passed sample 100 and wrapped. The last right-hand value falls from 0.2 to 0.1, which also
    // shows that a mix overwrites the buffer instead of adding to it.
    bank.mix(out.data(), 60);
    EXPECT_FALSE(bank.playing(once));
    EXPECT_TRUE(bank.playing(looped));
    EXPECT_NEAR(out[2 * 59 + 1], 0.1f, 1e-5) << "the loop wrapped and still sounds";
    bank.stop(looped);
    EXPECT_EQ(bank.size(), 0u);
}

TEST(VoiceBank, TheMixNeverLeavesTheSampleRange) {
    VoiceBank bank;
    // Twenty voices at 0.1 would add up to 2.0, twice the permitted range.
    for (int i = 0; i < 20; ++i) bank.start({ramp(10), 0, 1, 1, 1, true});
    std::vector<float> out(20);
    bank.mix(out.data(), 10);
    for (float v : out) EXPECT_LE(std::abs(v), 1.0f);
}

TEST(GeneratedClips, EachNamedKindIsAudibleAndInRange) {
    for (const char* name : {"menu-music", "horn", "indicator", "click", "crash", "win-jingle", "reverse-beep", "park"}) {
        const Samples s = generateClip(name, 1);
        ASSERT_FALSE(s->empty()) << name;
        float peak = 0;
        for (float v : *s) {
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name;
    }
    // Music is a loop of bars, however long the content says it is; a horn is not a click.
    EXPECT_GE(generateClip("level-music", 90)->size(), static_cast<size_t>(4 * kSampleRate));
    EXPECT_NE(*generateClip("horn", 1.2f), *generateClip("click", 1.2f));
    EXPECT_EQ(engineHum()->size(), static_cast<size_t>(kSampleRate));
}

}  // namespace
}  // namespace pw::runner
