/*
 * Runs short text scripts through the parser and a Runner against a small scene built in code,
 * then checks the exit status, the error text and sometimes the run summary or the objects
 * themselves. Registered components act as the game: the runner feeds them keys, calls, pauses and
 * time, they record what reached them, and the script reads the records back by field name. Most
 * tests need only the result of `play`, which drops its runner on return. Tests that look at
 * objects afterwards keep the Runner in scope, because the objects belong to its world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pw::runner {
namespace {

// Registered below under the same names and numbers, so a script can set the field with `1` and
// compare it with `Angry`; the two lists have to stay in step.
enum class RunnerMood : int32_t { Calm = 0, Angry = 1 };
PW_REGISTER_ENUM(RunnerMood, {{"Calm", 0}, {"Angry", 1}});

// Writes down what the runner feeds the game: keys by frame, calls, pauses, random draws.
class RunnerProbe : public Component {
public:
    // Counts updates from 1, since `Update` raises it before reading the keys. The two fields
    // after it hold frame numbers, with -1 meaning the key change has not been seen.
    int32_t frame = 0;
    int32_t downFrame = -1;
    int32_t upFrame = -1;
    int32_t heldFrames = 0;
    int32_t calls = 0;
    int32_t rolled = 0;
    float speed = 0;
    bool paused = false;
    std::string name = "probe";
    RunnerMood mood = RunnerMood::Calm;
    // A reference field, so scripts can point it at an object, compare it with one and clear it
    // with `none`.
    Weak<GameObject> target;

    // The count goes up first, so a key change seen in the very first update is recorded as frame
    // 1. The pressed and released checks hold for a single frame, while `heldFrames` grows in each
    // frame the key is down.
    void Update() override {
        ++frame;
        Input& in = world()->input();
        if (in.getKeyDown(Key::W)) downFrame = frame;
        if (in.getKeyUp(Key::W)) upFrame = frame;
        if (in.getKey(Key::W)) ++heldFrames;
    }
    void OnApplicationPause(bool p) override { paused = p; }
    void Bump() { ++calls; }
    // Adds to the same total as `Bump`, so one field shows both kinds of call: those with an
    // argument and those without.
    void Add(int32_t n) { calls += n; }
    // Gives the `expect log` tests a line whose text the script chooses.
    void Say(int32_t n) { Log::info("said " + std::to_string(n)); }
    // Draws from the world's random source, the one the run's seed is expected to fix; a different
    // source would make the seed test meaningless.
    void Roll() { rolled = world()->random().range(0, 1000000); }
};

// Scripts reach the probe only through these names. Renaming one breaks the scripts and also the
// expected error messages that quote it.
PW_REGISTER(RunnerProbe) {
    t.field("frame", &RunnerProbe::frame)
        .field("downFrame", &RunnerProbe::downFrame)
        .field("upFrame", &RunnerProbe::upFrame)
        .field("heldFrames", &RunnerProbe::heldFrames)
        .field("calls", &RunnerProbe::calls)
        .field("rolled", &RunnerProbe::rolled)
        .field("speed", &RunnerProbe::speed)
        .field("paused", &RunnerProbe::paused)
        .field("name", &RunnerProbe::name)
        .field("mood", &RunnerProbe::mood)
        .field("target", &RunnerProbe::target)
        .op("Bump", &RunnerProbe::Bump)
        .op("Add", &RunnerProbe::Add)
        .op("Say", &RunnerProbe::Say)
        .op("Roll", &RunnerProbe::Roll);
}

// Sets its rigid body moving.
class RunnerLauncher : public Component {
public:
    // Lets the script confirm that the launch ran; without it, a body that never moved would also
    // be found at rest.
    bool launched = false;
    // Needs a Rigidbody on the same object, because the pointer is used without a null check.
    void Launch() {
        gameObject().getComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 20));
        launched = true;
    }
};

PW_REGISTER(RunnerLauncher) {
    t.field("launched", &RunnerLauncher::launched).op("Launch", &RunnerLauncher::Launch);
}

// `status` is the value returned by `run`, and `err` holds everything the runner wrote to its
// error stream, notes included.
struct Outcome {
    int status;
    std::string err;
    RunSummary summary;
};

// Rig (RunnerProbe) / Panel (Text "Ready", Button bound to Bump); Player tagged "Player".
struct Stage {
    // Both pointers are null until `build` runs and do not own anything: the objects live in the
    // world passed to `build`, so they may be followed only while that world exists.
    RunnerProbe* probe = nullptr;
    GameObject* player = nullptr;
    void build(World& w) {
        GameObject& rig = w.createObject("Rig");
        probe = &rig.addComponent<RunnerProbe>();
        GameObject& panel = w.createObject("Panel", &rig);
        panel.addComponent<Text>().text = "Ready";
        // The binding names `Bump` as text and holds the probe weakly; a click on the panel
        // therefore shows up as one more in `calls`.
        panel.addComponent<Button>().onClick = {ButtonBinding{Weak<Component>(probe), "Bump", std::nullopt}};
        player = &w.createObject("Player");
        // The tag is what lets `#Player` find this object, next to the plain path `Player`.
        player->setTag("Player");
    }
};

// The stage must outlive the runner, since the callback captures it by reference; `local` is
// therefore declared first. The runner is destroyed on return, so a stage passed in comes back
// with pointers that must not be followed.
Outcome play(const std::string& text, RunOptions options = {}, Stage* stage = nullptr) {
    std::ostringstream err;
    Stage local;
    Stage& s = stage ? *stage : local;
    Runner runner(std::move(options), err);
    runner.onWorldReady([&](World& w) { s.build(w); });
    const int status = runner.run(parseScript(text, "t.scn"));
    return {status, err.str(), runner.summary()};
}

// Two frames have run when W is tapped, so it goes down in frame 3 and up in frame 4, held for one
// frame. Frame 5 passes idle. The second press is held in frames 6, 7 and 8, bringing the total to
// 4, and the release is seen in frame 9.
TEST(Runner, AKeyTapIsDownInTheNextFrameAndUpInTheOneAfter) {
    Outcome o = play(
        "frames 2\n"
        "key W tap\n"
        "frames 3\n"
        "expect field Rig:RunnerProbe downFrame == 3\n"
        "expect field Rig:RunnerProbe upFrame == 4\n"
        "expect field Rig:RunnerProbe heldFrames == 1\n"
        "key W down\n"
        "frames 3\n"
        "key W up\n"
        "frames 2\n"
        "expect field Rig:RunnerProbe heldFrames == 4\n"
        "expect field Rig:RunnerProbe upFrame == 9\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
}

// Part of a frame counts as a whole one: 0.01 s at 60 is 0.6 of a frame and runs 1, and 0.021 s at
// 50 is 1.05 and runs 2. Exact products must not gain a frame, so 0.1 s at 60 stays at 6, and zero
// seconds runs none.
TEST(Runner, SecondsRunWholeFramesOfOneOverFps) {
    struct Case {
        int fps;
        const char* seconds;
        uint64_t frames;
    };
    for (const Case& c : {Case{60, "0.1", 6}, Case{60, "1", 60}, Case{30, "0.5", 15}, Case{60, "0.01", 1},
                          Case{60, "0", 0}, Case{50, "0.021", 2}, Case{60, "2.5", 150}}) {
        RunOptions options;
        options.fps = c.fps;
        Outcome o = play(std::string("seconds ") + c.seconds + "\n", options);
        EXPECT_EQ(o.status, kPassed) << o.err;
        EXPECT_EQ(o.summary.frames, c.frames) << c.seconds << " s at " << c.fps;
        // Game time follows the frames run and not the seconds asked for: 0.01 s at 60 fps
        // advances it by 1/60 s.
        EXPECT_NEAR(o.summary.gameTime, static_cast<double>(c.frames) / c.fps, 1e-5);
    }
}

// `calls` is still 0 right after the click and becomes 1 once a frame has run. The calls need no
// frame between them: Add 5 gives 6, and the two Bumps give 7 and 8. They also cover three ways to
// name the operation: `Object:Type`, `Type.operation` on an object, and `@Type`.
TEST(Runner, AClickRunsTheBindingsInTheNextFrameAndCallsRunAtOnce) {
    Outcome o = play(
        "click Rig/Panel\n"
        "expect field Rig:RunnerProbe calls == 0\n"
        "frames 1\n"
        "expect field Rig:RunnerProbe calls == 1\n"
        "call Rig:RunnerProbe Add 5\n"
        "expect field Rig:RunnerProbe calls == 6\n"
        "call Rig RunnerProbe.Bump\n"
        "expect field Rig RunnerProbe.calls == 7\n"
        "call @RunnerProbe Bump\n"
        "expect field @RunnerProbe calls == 8\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
}

// Numbers compare with a tolerance, so 2.5 equals 2.50004. The mood is set as a number, compared
// by name for equality and by value for order. The target is set through a tag but compared
// through a path, so what counts is the object and not how it was named.
TEST(Runner, FieldsOfEveryKindCanBeSetAndCompared) {
    Outcome o = play(
        "set Rig:RunnerProbe speed 2.5\n"
        "expect field Rig:RunnerProbe speed == 2.50004\n"
        "expect field Rig:RunnerProbe speed < 3\n"
        "set Rig RunnerProbe.mood 1\n"
        "expect field Rig:RunnerProbe mood == Angry\n"
        "expect field Rig:RunnerProbe mood > Calm\n"
        "set Rig:RunnerProbe name \"a b\"\n"
        "expect field Rig:RunnerProbe name == \"a b\"\n"
        "set Rig:RunnerProbe target #Player\n"
        "expect field Rig:RunnerProbe target == Player\n"
        "expect exists @RunnerProbe.target true\n"
        "set Rig:RunnerProbe target none\n"
        "expect exists @RunnerProbe.target false\n"
        "set Rig/Panel:Button interactable false\n"
        "expect field Rig/Panel Button.interactable == false\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
}

// Each message is compared whole, line number and final newline included, so any change of wording
// in the runner must be repeated here. A preference that is absent is reported with the value it
// reads as. A button that is not interactable is a failed expectation and not a script error,
// although `click` is an action.
TEST(Runner, AFailedExpectationNamesTheLineWhatWasExpectedAndWhatWasFound) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"prefs Cash 5\nexpect pref Cash == 6\n", "t.scn:2: expected pref Cash == 6, got 5\n"},
        {"expect pref Cash > 0\n", "t.scn:1: expected pref Cash > 0, got absent (reads 0)\n"},
        {"prefs Cash 1\nexpect pref Cash absent\n", "t.scn:2: expected pref Cash absent, got 1\n"},
        {"prefs Cash 1\nprefs-delete Cash\nexpect pref Cash present\n",
         "t.scn:3: expected pref Cash present, got absent\n"},
        {"expect field Rig:RunnerProbe mood == Angry\n", "t.scn:1: expected Rig:RunnerProbe mood == Angry, got Calm\n"},
        {"expect field Rig RunnerProbe.speed >= 1\n", "t.scn:1: expected Rig RunnerProbe.speed >= 1, got 0\n"},
        {"expect field Rig:RunnerProbe name != \"probe\"\n",
         "t.scn:1: expected Rig:RunnerProbe name != \"probe\", got \"probe\"\n"},
        {"expect field Rig/Gone RunnerProbe.speed == 1\n",
         "t.scn:1: expected Rig/Gone to exist, got none: Rig has no child \"Gone\"\n"},
        {"expect active Rig/Panel false\n", "t.scn:1: expected Rig/Panel active false, got true\n"},
        {"expect active Rig/Gone true\n",
         "t.scn:1: expected Rig/Gone active true, got no such object: Rig has no child \"Gone\"\n"},
        {"expect text Rig/Panel \"Go\"\n", "t.scn:1: expected text \"Go\" on Rig/Panel, got \"Ready\"\n"},
        {"expect text Player \"Go\"\n", "t.scn:1: expected text \"Go\" on Player, got no Text on Player or below it\n"},
        {"expect exists Rig/Gone true\n", "t.scn:1: expected Rig/Gone to exist, got none: Rig has no child \"Gone\"\n"},
        {"expect exists #Player false\n", "t.scn:1: expected #Player not to exist, got Player\n"},
        {"expect scene 0\n", "t.scn:1: expected scene 0, got none\n"},
        {"expect timescale 0.5\n", "t.scn:1: expected timescale 0.5, got 1\n"},
        {"expect volume 0.25\n", "t.scn:1: expected volume 0.25, got 1\n"},
        {"set Rig/Panel:Button interactable false\nclick Rig/Panel\n",
         "t.scn:2: expected a Button to press on Rig/Panel, got one that is not interactable\n"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world and no preference file, so a value such as `Cash` cannot
        // leak from one case into the next.
        Outcome o = play(c.script);
        EXPECT_EQ(o.status, kExpectationFailed) << c.script;
        EXPECT_EQ(o.err, c.message) << c.script;
    }
}

// These scripts all parse; the fault appears only when the step meets the live scene or the
// registered types. The status differs from that of a failed expectation, so a broken script can
// be told apart from a game that misbehaves: clicking a missing object is an error here, while
// expecting one to exist merely fails.
TEST(Runner, AnActionThatCannotRunIsAScriptError) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nclick Rig/Gone\n", "t.scn:2: \"Rig/Gone\" names nothing: Rig has no child \"Gone\"\n"},
        {"click Rig\n", "t.scn:1: Rig has no Button\n"},
        {"call Rig:RunnerProbe Jump\n", "t.scn:1: RunnerProbe has no operation \"Jump\"\n"},
        {"call Rig:RunnerProbe Add\n", "t.scn:1: RunnerProbe.Add needs an int argument\n"},
        {"call Rig:RunnerProbe Bump 1\n", "t.scn:1: RunnerProbe.Bump takes no argument\n"},
        {"call Rig Bump\n", "t.scn:1: \"Rig\" is an object: name the operation as Type.operation, got \"Bump\"\n"},
        {"set Rig:RunnerProbe speed fast\n", "t.scn:1: RunnerProbe.speed: \"fast\" is not a number\n"},
        {"set Rig:RunnerProbe nope 1\n", "t.scn:1: RunnerProbe has no field \"nope\"\n"},
        {"set Rig:RunnerProbe target Nowhere\n",
         "t.scn:1: RunnerProbe.target: no object named \"Nowhere\" at the top of the scene\n"},
        {"expect field Rig:RunnerProbe name < \"x\"\n",
         "t.scn:1: RunnerProbe.name is a string; compare it with == or !=\n"},
        {"expect exists @RunnerProbe.speed true\n",
         "t.scn:1: target \"@RunnerProbe.speed\": RunnerProbe.speed is a number, not a reference\n"},
        {"move Nowhere 1 2 3\n",
         "t.scn:1: \"Nowhere\" names nothing: no object named \"Nowhere\" at the top of the scene\n"},
        {"start\n", "t.scn:1: no content folder to start from\n"},
    };
    for (const Case& c : cases) {
        Outcome o = play(c.script);
        EXPECT_EQ(o.status, kScriptError) << c.script;
        EXPECT_EQ(o.err, c.message) << c.script;
    }
}

TEST(Runner, ExpectLogLooksOnlyAtLinesSinceThePreviousMatch) {
    EXPECT_EQ(play("call Rig:RunnerProbe Say 1\n"
                   "expect log \"said 1\"\n"
                   "expect nolog \"said 1\"\n"
                   "call Rig:RunnerProbe Say 2\n"
                   "expect nolog \"said 1\"\n"
                   "expect log \"said 2\"\n")
                  .status,
              kPassed);
    Outcome o = play(
        "call Rig:RunnerProbe Say 1\n"
        "expect log \"said 1\"\n"
        "expect log \"said 1\"\n");
    EXPECT_EQ(o.err, "t.scn:3: expected log \"said 1\" since line 2, got no lines\n");
    o = play("call Rig:RunnerProbe Say 3\nexpect log \"said 4\"\n");
    EXPECT_EQ(o.err, "t.scn:2: expected log \"said 4\" since the start, got \"said 3\"\n");
    o = play("call Rig:RunnerProbe Say 3\nexpect nolog \"said 3\"\n");
    EXPECT_EQ(o.status, kExpectationFailed);
    EXPECT_EQ(o.err, "t.scn:2: expected no log \"said 3\" since the start, got it\n");
}

// Does not use `play`, because the transforms are read after the run and the runner has to be
// alive for that.
TEST(Runner, MovePlacesAnObjectAtAPositionAndHeading) {
    std::ostringstream err;
    Stage stage;
    Runner runner(RunOptions{}, err);
    runner.onWorldReady([&](World& w) { stage.build(w); });
    ASSERT_EQ(runner.run(parseScript("move #Player 1 2 -3 90\nmove Rig 4 5 6\n", "t.scn")), kPassed) << err.str();
    const Transform& t = stage.player->transform();
    EXPECT_NEAR(glm::distance(t.position(), Vec3(1, 2, -3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);  // yaw 90 faces +X
    // Rig was moved without a heading and still faces +Z, the direction it had when created.
    EXPECT_NEAR(glm::distance(stage.probe->transform().forward(), Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST(Runner, MoveTeleportsARigidBodyAndBringsItToRest) {
    std::ostringstream err;
    // Filled in by the callback and owned by the runner's world, so it is valid in the checks
    // below only because `runner` is still in scope.
    Rigidbody* body = nullptr;
    Runner runner(RunOptions{}, err);
    runner.onWorldReady([&](World& w) {
        GameObject& crate = w.createObject("Crate");
        crate.addComponent<BoxCollider>();
        body = &crate.addComponent<Rigidbody>();
        // Without this, gravity would give the body speed again in the frame after the move, and
        // the check for rest would fail.
        body->useGravity = false;
        crate.addComponent<RunnerLauncher>();
    });
    // The first frame lets the body enter the simulation, and the next three let it travel after
    // the launch. The frame after `move` matters most: speed left over from the launch would carry
    // the body away from (5, 0, 0) there.
    ASSERT_EQ(runner.run(parseScript("frames 1\n"
                                     "call Crate:RunnerLauncher Launch\n"
                                     "frames 3\n"
                                     "expect field Crate RunnerLauncher.launched == true\n"
                                     "move Crate 5 0 0 90\n"
                                     "frames 1\n",
                                     "t.scn")),
              kPassed)
        << err.str();
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(body->position(), Vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(body->transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-4f);
}

// Two frames run, the five asked for in the background do not count, and one more runs after the
// return. Both the probe's own count and the run summary therefore end at 3.
TEST(Runner, TheBackgroundPausesTheGameAndStopsTime) {
    Outcome o = play(
        "frames 2\n"
        "background\n"
        "expect field Rig:RunnerProbe paused == true\n"
        "frames 5\n"
        "foreground\n"
        "expect field Rig:RunnerProbe paused == false\n"
        "frames 1\n"
        "expect field Rig:RunnerProbe frame == 3\n");
    EXPECT_EQ(o.status, kPassed) << o.err;
    EXPECT_EQ(o.summary.frames, 3u);
}

TEST(Runner, TheSeedFixesTheRandomSource) {
    // Builds a complete runner for each seed, so equal results come from the seed and not from
    // shared state. The rolled number is copied out before the runner goes.
    auto roll = [](uint32_t seed) {
        std::ostringstream err;
        Stage stage;
        RunOptions options;
        options.seed = seed;
        Runner runner(options, err);  // the probe lives as long as the runner's world
        runner.onWorldReady([&](World& w) { stage.build(w); });
        EXPECT_EQ(runner.run(parseScript("call Rig:RunnerProbe Roll\n", "t.scn")), kPassed) << err.str();
        return stage.probe->rolled;
    };
    EXPECT_EQ(roll(5), roll(5));
    EXPECT_NE(roll(5), roll(6));
}

// Gives each test its own folder, named after the process and the test, so test processes running
// side by side do not share a store.
class RunnerPrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("parkway-runner-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise bring its old
        // preferences into the test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the same path each time within a test, which is how two runs come to share one
    // store.
    RunOptions withPrefs() {
        RunOptions o;
        o.prefs = dir / "prefs.sqlite";
        return o;
    }
    std::filesystem::path dir;
};

// `Gone` is deleted after a frame has run and `Late` is written after the last frame, so the
// second run shows that changes made at the very end of a script also reach the file.
TEST_F(RunnerPrefsFile, ValuesWrittenInOneRunAreReadInTheNext) {
    Outcome first = play("prefs Cash 7\nprefs Gone 1\nframes 1\nprefs-delete Gone\nprefs Late 3\n", withPrefs());
    ASSERT_EQ(first.status, kPassed) << first.err;
    Outcome second = play("expect pref Cash == 7\nexpect pref Gone absent\nexpect pref Late == 3\n", withPrefs());
    EXPECT_EQ(second.status, kPassed) << second.err;
    // Without the file every run starts from nothing.
    Outcome fresh = play("expect pref Cash absent\n");
    EXPECT_EQ(fresh.status, kPassed) << fresh.err;
}

TEST_F(RunnerPrefsFile, AFileThatIsNotAStoreIsAnErrorAndLeftAlone) {
    const auto path = dir / "prefs.sqlite";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner opens the file.
    std::ofstream(path) << "these are not the prefs you are looking for";
    Outcome o = play("prefs Cash 1\n", withPrefs());
    EXPECT_EQ(o.status, kScriptError);
    // `rfind` with position 0 tests for a prefix. The fault belongs to the store and not to a
    // script line, so the message starts with the program name instead of `t.scn:N`.
    EXPECT_EQ(o.err.rfind("parkway: ", 0), 0u) << o.err;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "these are not the prefs you are looking for");
}

}  // namespace
}  // namespace pw::runner

namespace pw::runner {
namespace {

// The second case is off by 0.5 and passes only because it gives a tolerance of 0.6; the third has
// the same gap with the default tolerance and fails.
TEST(Runner, ExpectPositionComparesTheWorldPositionWithinTolerance) {
    struct Case {
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"move Player 1 2 3\nexpect position Player 1 2 3\n", kPassed, ""},
        {"move Player 1 2 3\nexpect position Player 1 2 3.5 0.6\n", kPassed, ""},
        {"move Player 1 2 3\nexpect position Player 1 2 3.5\n", kExpectationFailed, "got 1,2,3"},
        {"expect position Nobody 0 0 0\n", kExpectationFailed, "got no such object"},
    };
    for (const Case& c : cases) {
        Outcome o = play(c.script);
        EXPECT_EQ(o.status, c.status) << c.script << o.err;
        // Looks for part of the output, and an empty message is found in any text, so for the
        // passing cases only the status decides.
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.script << o.err;
    }
}

}  // namespace
}  // namespace pw::runner
