// A game played through the window's mouse and keyboard and recorded replays, as a scenario
// script, to the same frames: this is how a bug seen in the window becomes a test.
#include <gtest/gtest.h>

#include <sstream>

#include "Runner.h"
#include "ScriptParser.h"
#include "StateHash.h"
#include "platform/core/World.h"
#include "platform/ui/PointerInput.h"
#include "window/WindowInput.h"

namespace pw::runner {
namespace {

TEST(WindowRecording, AGamePlayedInTheWindowReplaysToTheSameFrames) {
    RunOptions options;
    options.content = PARKWAY_CONTENT_DIR;
    options.seed = 3;
    std::ostringstream err, recording, played;
    Runner runner(options, err);
    runner.recordTo(recording);
    TraceWriter trace(played);
    runner.onFrame([&](World& w) { trace.add(digestWorld(w)); });

    // The player, as the window would deliver them between frames: closes the daily reward,
    // presses Play and Career, holds the up arrow a while, and minimises the window.
    WindowInput input;
    input.onPointer([&](bool down, Vec2 p) { runner.recordPointer(down, p); });
    input.onBackground([&](bool background) { runner.recordBackground(background); });
    auto clickOn = [&](World& w, const char* path, uint64_t frame, uint64_t at) {
        const GameObject* target = w.find(path, true);
        if (!target || (frame != at && frame != at + 2)) return;
        const Vec2 p = PointerInput::centreOf(*target);
        input.pointer(p.x, p.y, frame == at, 1280, 720);  // the window at the reference size
    };
    int minimised = 0;
    runner.onHostFrame([&](World& w) {
        const uint64_t f = w.frameCount();
        clickOn(w, "Canvas/DailyReward/Close", f, 320);
        clickOn(w, "Canvas/PlayScreen/Play", f, 330);
        clickOn(w, "Canvas/ModeScreen/Career", f, 340);
        if (f == 350) input.key(SDL_SCANCODE_UP, true);
        if (f == 380) input.key(SDL_SCANCODE_UP, false);
        // Minimised for a few of the window's frames: the app is suspended, no frame runs.
        if (f == 385 && minimised++ < 6) {
            if (minimised == 1) input.background(true);
            if (minimised == 6) input.background(false);
            EXPECT_TRUE(minimised == 1 || w.inBackground()) << minimised;
        }
        input.apply(w);
        return f < 400;
    });
    runner.setKeepPlaying(true);
    ASSERT_EQ(runner.run(parseScript("start 0\n", "window")), kPassed) << err.str();
    ASSERT_TRUE(runner.world()->find("Canvas/LevelScreen", true)->activeInHierarchy())
        << "the clicks did not reach the level list\n" << recording.str();
    EXPECT_NE(recording.str().find("pointer down "), std::string::npos) << recording.str();
    EXPECT_NE(recording.str().find("key UpArrow down"), std::string::npos) << recording.str();
    EXPECT_NE(recording.str().find("\nbackground\nframes 5\nforeground\n"), std::string::npos) << recording.str();

    RunOptions replayOptions = options;
    std::ostringstream replayErr, replayed;
    Runner replay(replayOptions, replayErr);
    TraceWriter replayTrace(replayed);
    replay.onFrame([&](World& w) { replayTrace.add(digestWorld(w)); });
    ASSERT_EQ(replay.run(parseScript(recording.str(), "recorded.scn")), kPassed) << replayErr.str() << recording.str();

    std::istringstream a(played.str()), b(replayed.str());
    const auto diff = compareTraces(readTrace(a), readTrace(b));
    EXPECT_EQ(diff, std::nullopt) << "frame " << diff->frame << ": " << diff->what << "\n" << recording.str();
}

// Every press the recording holds is followed by its lift: a press that lands on nothing, and
// the objective's Continue, whose dialog is gone by the time the finger comes up.
TEST(WindowRecording, EveryPressIsLiftedInTheRecording) {
    RunOptions options;
    options.content = PARKWAY_CONTENT_DIR;
    std::ostringstream err, recording;
    Runner runner(options, err);
    runner.recordTo(recording);
    WindowInput input;
    input.onPointer([&](bool down, Vec2 p) { runner.recordPointer(down, p); });
    // The presses arrive while the script plays, as they do in the window: a run ends its
    // recording, so they cannot come after it.
    const char* toLevel =
        "start 0\nseconds 5.2\nclick Canvas/DailyReward/Close\nframes 1\nclick Canvas/PlayScreen/Play\n"
        "frames 1\nclick Canvas/ModeScreen/Career\nframes 1\nclick Canvas/LevelScreen/Play\nframes 1\n"
        "click Canvas/VehicleScreen/Go\nseconds 11.6\nexpect scene 1\nframes 12\n";
    const int framesToLevel = 312 + 4 + 696;  // the script up to its last `frames 12`
    int frame = 0;
    runner.onFrame([&](World& w) {
        const int f = ++frame - framesToLevel;
        if (f == 1) input.pointer(20, 700, true, 1280, 720);  // the bare road
        if (f == 3) input.pointer(20, 700, false, 1280, 720);
        if (f == 5) {
            const Vec2 cont = PointerInput::centreOf(*w.find("Level/Canvas/ObjectiveDialogue/ContinueButton", true));
            input.pointer(cont.x, cont.y, true, 1280, 720);
            input.pointer(cont.x, cont.y, false, 1280, 720);
        }
        input.apply(w);
    });
    ASSERT_EQ(runner.run(parseScript(toLevel, "window")), kPassed) << err.str();
    EXPECT_TRUE(runner.world()->find("Level/Canvas/ControlDialogue", true)->activeInHierarchy())
        << "Continue was not clicked\n"
        << recording.str();
    const std::string r = recording.str();
    size_t downs = 0, ups = 0;
    for (size_t at = 0; (at = r.find("pointer down ", at)) != std::string::npos; ++at) ++downs;
    for (size_t at = 0; (at = r.find("pointer up ", at)) != std::string::npos; ++at) ++ups;
    EXPECT_EQ(downs, 2u) << r;
    EXPECT_EQ(ups, downs) << r;
}

}  // namespace
}  // namespace pw::runner
