#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "parkway/DemoScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "parkway/StateHash.h"
#include "platform/core/World.h"

namespace pw::runner {
namespace {

// Plays a script with the shipped content and a fixed seed; returns the state trace it leaves
// (and what it recorded, when asked).
struct Played {
    int status = -1;
    std::string trace;
    std::string recording;
    std::string errors;
};

Played play(const std::string& text, bool record = false) {
    Played p;
    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 7;
    std::ostringstream err, trace, recording;
    Runner runner(o, err);
    TraceWriter writer(trace);
    runner.onFrame([&](World& w) { writer.add(digestWorld(w)); });
    if (record) runner.recordTo(recording);
    p.status = runner.run(parseScript(text, "play.scn"));
    p.errors = err.str();
    p.trace = trace.str();
    p.recording = recording.str();
    return p;
}

std::vector<TraceFrame> framesOf(const std::string& trace) {
    std::istringstream in(trace);
    return readTrace(in);
}

// A ride in level 2: steering, the boost and lights keys, a pause and on again.
constexpr const char* kRide = R"(
prefs SelectedVehicle 3
start 2
seconds 1
click Level/Canvas/ControlDialogue/ButtonsButton
seconds 1
axis Vertical 1
seconds 1.5
axis Horizontal -0.35
key L tap
key LeftShift down
seconds 1
key LeftShift up
axis Horizontal 0
key Escape tap
frames 30
key Escape tap
axis Vertical 0.5
seconds 1
)";

// The autopilot steers with the axes: a recording holds them, so it replays without it.
constexpr const char* kAutopilot = R"(
start 2
seconds 1
click Level/Canvas/ControlDialogue/ButtonsButton
seconds 1
drive StartPoint 6
seconds 6
drive off
seconds 1
)";

TEST(Determinism, TheSameScriptAndSeedGiveTheSameFrames) {
    const Played a = play(kRide);
    const Played b = play(kRide);
    ASSERT_EQ(a.status, kPassed) << a.errors;
    ASSERT_GT(framesOf(a.trace).size(), 250u);
    EXPECT_EQ(compareTraces(framesOf(a.trace), framesOf(b.trace)), std::nullopt);
    EXPECT_EQ(a.trace, b.trace);
}

TEST(Determinism, ARecordingReplaysToTheSameFrames) {
    struct Case {
        const char* name;
        const char* script;
        const char* recorded;  // a line the recording must hold
    };
    // Input goes in as it was latched, frame by frame, not as the commands that fed it.
    const Case cases[] = {{"keys and axes", kRide, "key L down"},
                          {"keys and axes", kRide, "axis \"Horizontal\" -0.349999994"},
                          {"autopilot", kAutopilot, "axis \"Vertical\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played original = play(c.script, true);
        ASSERT_EQ(original.status, kPassed) << original.errors;
        EXPECT_NE(original.recording.find(c.recorded), std::string::npos) << original.recording;
        EXPECT_EQ(original.recording.find("expect"), std::string::npos);
        EXPECT_EQ(original.recording.find("drive"), std::string::npos);

        const Played replay = play(original.recording);
        ASSERT_EQ(replay.status, kPassed) << replay.errors << "\n" << original.recording;
        const auto diff = compareTraces(framesOf(original.trace), framesOf(replay.trace));
        EXPECT_EQ(diff, std::nullopt) << "frame " << diff->frame << ": " << diff->what << "\n" << original.recording;
    }
}

TEST(Determinism, ATraceComparisonNamesTheFirstFrameAndObjectThatDiffer) {
    const std::string base =
        "frame 1 00000000000000aa\n  Car 0000000000000001\n  Car/Wheel 0000000000000002\n"
        "frame 2 00000000000000bb\n  Car 0000000000000003\n";
    struct Case {
        const char* name;
        std::string other;
        std::optional<uint64_t> frame;
        std::string what;
    };
    const Case cases[] = {
        {"same", base, std::nullopt, ""},
        {"child moved",
         "frame 1 00000000000000aa\n  Car 0000000000000001\n  Car/Wheel 0000000000000002\n"
         "frame 2 00000000000000cc\n  Car 0000000000000003\n  Car/Wheel 0000000000000009\n",
         2, "object Car/Wheel differs"},
        {"object gone",
         "frame 1 00000000000000ab\n  Car 0000000000000001\n"
         "frame 2 00000000000000bb\n  Car 0000000000000003\n",
         1, "object Car/Wheel is missing"},
        {"listed at the next listing",
         "frame 1 00000000000000ab\n"
         "frame 2 00000000000000bc\n  Car 0000000000000003\n  Car/Wheel 0000000000000007\n",
         1, "object Car/Wheel differs (at frame 2)"},
        {"run cut short", "frame 1 00000000000000aa\n  Car 0000000000000001\n  Car/Wheel 0000000000000002\n", 2,
         "the runs have 2 and 1 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto diff = compareTraces(framesOf(base), framesOf(c.other));
        ASSERT_EQ(diff.has_value(), c.frame.has_value());
        if (!diff) continue;
        EXPECT_EQ(diff->frame, *c.frame);
        EXPECT_EQ(diff->what, c.what);
    }
}

// The demo of `parkway play` is pinned frame by frame. When a change to the game or its
// content moves it on purpose, write the trace anew:
//   build/dev/parkway play --seed 1 --state-trace tests/data/golden/demo.trace --state-trace-every 60
TEST(Determinism, TheDemoPlaysAsPinned) {
    std::ifstream golden(std::string(PARKWAY_TEST_DATA) + "/golden/demo.trace");
    ASSERT_TRUE(golden) << "tests/data/golden/demo.trace is missing";
    const std::vector<TraceFrame> expected = readTrace(golden);

    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err, trace;
    Runner runner(o, err);
    TraceWriter writer(trace, 60);
    runner.onFrame([&](World& w) { writer.add(digestWorld(w)); });
    ASSERT_EQ(runner.run(parseScript(demoScript(), "demo")), kPassed) << err.str();

    const auto diff = compareTraces(expected, framesOf(trace.str()));
    EXPECT_EQ(diff, std::nullopt) << "the demo left its pinned path at frame " << diff->frame << ": " << diff->what;
}

}  // namespace
}  // namespace pw::runner
