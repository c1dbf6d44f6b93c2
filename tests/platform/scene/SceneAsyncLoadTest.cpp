// Asynchronous loads by build index: when the switch happens, what it runs, and what a
// failed load leaves behind (the old scene, whole).
#include <gtest/gtest.h>

#include "SceneProbes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace pw::test {
namespace {

const char* kContent = PARKWAY_TEST_DATA "/scene";

// Each test starts with scene 0 loaded, no frame run yet and an empty hook log, so the first
// world.step() is frame 1 and the lines a test reads come from its own steps.
class SceneAsyncLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is one static list shared by every world in the process, so lines left by an
        // earlier test have to go first.
        ProbeLife::log().clear();
        scenes.setContentRoot(kContent);
        ASSERT_FALSE(scenes.loadSceneNow(0)->error());
        // Loading scene 0 runs Awake and OnEnable on its probes. Those lines are dropped too, so
        // that an empty log in a test means no hook has run since SetUp.
        ProbeLife::log().clear();
    }
    // The log lines of one frame.
    static std::vector<std::string> linesOfFrame(uint64_t frame) {
        std::vector<std::string> out;
        // The "@" belongs to the suffix that is compared. Without it frame 1 would also match
        // "A:Awake@11", which ends in "1" but not in "@1".
        const std::string tag = "@" + std::to_string(frame);
        for (const auto& l : ProbeLife::log())
            if (l.size() > tag.size() && l.compare(l.size() - tag.size(), tag.size(), tag) == 0) out.push_back(l);
        return out;
    }

    // Has to stay above scenes, whose initialiser uses it: members are built in the order they are
    // declared.
    World world;
    SceneManager& scenes = world.system<SceneManager>();
};

TEST_F(SceneAsyncLoad, CompletesAtTheStartOfTheFrameAfterTheRequest) {
    // B's next Update asks for build index 1 and then sets the field back to -1, so the request
    // goes out once.
    world.find("B")->getComponent<ProbeLife>()->loadInUpdate = 1;
    world.step(1.0f / 60);  // frame 1: B asks for scene 1 in its Update
    // B writes this line after loadSceneAsync has returned. With no OnDestroy or Awake beside it,
    // the call itself cannot have switched scenes.
    EXPECT_EQ(linesOfFrame(1), (std::vector<std::string>{"B:Load@1"}));
    EXPECT_EQ(scenes.activeBuildIndex(), 0);
    EXPECT_TRUE(world.find("A"));

    world.step(1.0f / 60);  // frame 2: the switch comes first, before anything else runs
    // The old scene is torn down completely before a new object wakes, with parent A ahead of its
    // child A1. Each new object then gets Awake and OnEnable together before the next one has its
    // turn.
    EXPECT_EQ(linesOfFrame(2), (std::vector<std::string>{"A:OnDestroy@2", "A1:OnDestroy@2", "B:OnDestroy@2",
                                                         "C:Awake@2", "C:OnEnable@2", "D:Awake@2", "D:OnEnable@2"}));
    EXPECT_EQ(scenes.activeBuildIndex(), 1);
    EXPECT_FALSE(world.find("A"));
    EXPECT_TRUE(world.find("C"));
    EXPECT_TRUE(world.find("Hidden", true));  // built, inactive, never awoken

    // This request is made between frames, so the handle stays at progress 0 until the next step
    // completes it.
    const auto op = scenes.loadSceneAsync(0);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_EQ(op->buildIndex(), 0);
    world.step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->error());
    EXPECT_TRUE(world.find("A/A1"));
    EXPECT_FALSE(scenes.takeError());
}

// Both requests wait for the same step, which carries them out in the order they were made. Scene
// 1 is therefore built and torn down again within frame 1, and scene 0 ends up active.
TEST_F(SceneAsyncLoad, LoadsOfOneFrameFinishInOrderAndSurvivorsStay) {
    GameObject& keeper = world.createObject("Keeper");
    world.dontDestroyOnLoad(keeper);
    const auto first = scenes.loadSceneAsync(1);
    const auto second = scenes.loadSceneAsync(0);
    world.step(1.0f / 60);
    EXPECT_TRUE(first->isDone() && second->isDone());
    EXPECT_EQ(scenes.activeBuildIndex(), 0);
    EXPECT_TRUE(world.find("A"));
    EXPECT_FALSE(world.find("C"));
    // Compares addresses, so the very object marked with dontDestroyOnLoad has to be the one found
    // after both switches.
    EXPECT_EQ(world.find("Keeper"), &keeper);
    const auto& log = ProbeLife::log();
    // Gives the index of the first matching line, or log.size() if there is none.
    const auto at = [&](const char* line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("C:Awake@1"), at("C:OnDestroy@1"));
    EXPECT_LT(at("C:OnDestroy@1"), at("A:Awake@1"));
}

// One failing build index and the report expected for it. The file is the one at fault, which for
// index 6 is a template and not the scene that uses it.
struct FailedLoad {
    int index;
    bool failsAtOnce;  // known when asked for, or only once the file has been read
    std::string file;
    std::string detail;
};

TEST_F(SceneAsyncLoad, FailedLoadKeepsTheRunningScene) {
    const FailedLoad cases[] = {
        {4, true, "project.json", "build index 4 is not in the build list"},
        {99, true, "project.json", "build index 99 is not in the build list"},
        {-1, true, "project.json", "build index -1 is not in the build list"},
        {3, false, "scenes/broken.json", "invalid JSON: parse error at line 4, column 3"},
        {6, false, "prefabs/bad-field.json", "expected a number"},
    };
    // Taken once before the loop, so an object left behind by one of the five loads shows up in
    // the last check.
    const size_t entities = world.liveEntityCount();
    for (const FailedLoad& c : cases) {
        SCOPED_TRACE(c.index);
        LogCapture logs;
        const auto op = scenes.loadSceneAsync(c.index);
        // An index without a scene is refused inside the call, so 4, 99 and -1 are done here. For
        // 3 and 6 the fault lies in a file that is read during the step, so their handles are
        // still open.
        EXPECT_EQ(op->isDone(), c.failsAtOnce);
        world.step(1.0f / 60);
        ASSERT_TRUE(op->isDone());
        ASSERT_TRUE(op->error());
        EXPECT_NE(op->error()->find(c.detail), std::string::npos) << *op->error();
        // A failed load is done, yet its progress stays at 0. isDone() alone therefore does not
        // tell success from failure.
        EXPECT_EQ(op->progress(), 0.0f);

        const auto error = scenes.takeError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->file(), c.file);
        EXPECT_EQ(error->what(), *op->error());
        // takeError() hands an error over once; the second call finds nothing.
        EXPECT_FALSE(scenes.takeError());
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(logs.lines()[0].level, LogLevel::Error);
        EXPECT_NE(logs.lines()[0].text.find(*op->error()), std::string::npos);

        // The old scene runs on untouched: same objects, no hooks, same index.
        EXPECT_EQ(scenes.activeBuildIndex(), 0);
        EXPECT_TRUE(world.find("A/A1") && world.find("B"));
        EXPECT_TRUE(ProbeLife::log().empty()) << ProbeLife::log().front();
    }
    // A template that failed leaves nothing behind either.
    EXPECT_EQ(world.liveEntityCount(), entities);
}

TEST_F(SceneAsyncLoad, BadLastObjectLeavesNoHalfBuiltScene) {
    const size_t entities = world.liveEntityCount();
    // New1 is valid and New2 gives a string for an integer, so the fault sits in the last object.
    // The checks below require that New1 is gone as well and that its Awake has not run.
    const char* text = R"({"objects": [{"name": "New1", "components": [{"type": "ProbeLife"}]},
                                      {"name": "New2", "components": [{"type": "ProbeLife", "fields": {"loadInUpdate": "x"}}]}]})";
    EXPECT_THROW(scenes.buildSceneNow(text, "scenes/x.json", 1), SceneLoadError);
    EXPECT_EQ(world.liveEntityCount(), entities);
    // The second argument makes find() look at inactive objects too, so a New1 that was built but
    // not yet activated would also be caught.
    EXPECT_FALSE(world.find("New1", true));
    EXPECT_TRUE(world.find("A"));
    EXPECT_TRUE(ProbeLife::log().empty());
    EXPECT_EQ(scenes.activeBuildIndex(), 0);
}

}  // namespace
}  // namespace pw::test
