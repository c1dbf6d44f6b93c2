#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "level/GameControllerScript.h"
#include "traffic/GiveWay.h"
#include "parkway/ChaosCommand.h"
#include "parkway/Cli.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Button.h"

namespace pw::runner {
namespace {

namespace fs = std::filesystem;

GameControllerScript* controllerOf(World& w) {
    auto all = w.findObjectsOfType<GameControllerScript>();
    return all.empty() ? nullptr : all.front();
}

// Faults planted by a frame hook, each of the kind one rule is there to catch. They act on
// frame counts and the game's state only, so the written scenario replays them. A plant makes
// a fresh hook for each run.
using Hook = std::function<void(World&)>;
using Plant = std::function<Hook()>;

// Lost, then cleared: the level is lost 300 frames into driving and 60 frames later put in
// the cleared state behind the controller's back (its own LevelClear refuses a lost level).
Hook clearAfterLoss() {
    return [driving = uint64_t{0}](World& w) mutable {
        GameControllerScript* g = controllerOf(w);
        if (!g) return;
        if (g->currentState == GameState::isGamePlay || driving >= 300) ++driving;
        if (driving == 300) g->gameOver();
        if (driving == 360) g->currentState = GameState::isLevelClear;
    };
}

// A car that ignores the player: once the player stands, the first traffic car is put behind
// it and driven through where it stands.
Hook carIgnoresPlayer() {
    return [still = uint64_t{0}](World& w) mutable {
        GameObject* player = w.findWithTag("Player");
        GameObject* car = w.findWithTag("traffic");
        Rigidbody* body = player ? player->getComponentInParent<Rigidbody>() : nullptr;
        Rigidbody* carBody = car ? car->getComponent<Rigidbody>() : nullptr;
        if (!body || !carBody || w.timeScale() <= 0) return;
        const bool standing = glm::length(body->velocity()) < 0.3f && w.input().getAxis("Vertical") == 0;
        still = standing ? still + 1 : 0;
        if (still == 30) {
            const Vec3 back = body->position() - body->gameObject().transform().forward() * 3.5f;
            carBody->teleport(back, body->gameObject().transform().rotation(), true);
        } else if (still > 30) {
            const Vec3 step = glm::normalize(body->position() - carBody->position()) * 0.08f;
            carBody->MovePosition(carBody->position() + Vec3(step.x, 0, step.z));
        }
    };
}

// A car at the kerb that does not give way: once the player has come within 20 m it counts him
// as gone by, and pulls out a second later.
Hook carPullsOutOnThePlayer() {
    return [](World& w) {
        for (GiveWay* g : w.findObjectsOfType<GiveWay>()) {
            g->notice = 20;
            g->clearAhead = -1000;
        }
    };
}

// A dialog without a way out: the control selection's buttons are gone.
Hook controlsWithoutButtons() {
    return [](World& w) {
        GameControllerScript* g = controllerOf(w);
        GameObject* dialog = g ? g->controlDialogue.get() : nullptr;
        if (!dialog) return;
        for (Button* b : dialog->getComponentsInChildren<Button>(true)) b->gameObject().setActive(false);
    };
}

// Money from nowhere in the middle of a level.
Hook cashFromNowhere() {
    return [](World& w) {
        if (controllerOf(w) && w.frameCount() == 300) w.prefs().setInt("Cash", w.prefs().getInt("Cash") + 100);
    };
}

class Chaos : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              (std::string("parkway-chaos-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    ChaosOptions options(int32_t level, uint32_t seed, double seconds, Plant plant = {}) {
        ChaosOptions o;
        o.levels = {level};
        o.seeds = {seed};
        o.seconds = seconds;
        o.content = PARKWAY_CONTENT_DIR;
        o.out = dir;
        if (plant) o.prepare = [plant](Runner& r) { r.onFrame(plant()); };
        return o;
    }

    fs::path dir;
};

TEST_F(Chaos, ASeedPlaysTheSameInputEveryTimeAndAnotherSeedOther) {
    auto recording = [](uint32_t seed) {
        std::ostringstream rec, err;
        Runner r(RunOptions{PARKWAY_CONTENT_DIR, std::nullopt, 60, false, std::nullopt}, err);
        r.recordTo(rec);
        EXPECT_EQ(r.run(parseScript(chaosScript(3, seed, 40, {}), "c.scn")), kPassed) << err.str();
        return rec.str();
    };
    const std::string a = recording(7), b = recording(8);
    EXPECT_EQ(a, recording(7));
    EXPECT_NE(a, b);
    // It does what people do: presses, the background, full throttle and reversing.
    for (const char* done : {"tap ", "background", "foreground", "axis \"Vertical\" 1\n", "axis \"Vertical\" -1\n"})
        EXPECT_TRUE(a.find(done) != std::string::npos || b.find(done) != std::string::npos) << done;
}

TEST_F(Chaos, APlantedFaultBreaksItsRuleAndTheWrittenScenarioFailsTheSameWay) {
    struct Case {
        const char* name;
        Plant plant;
        int32_t level;
        uint32_t seed;
        const char* rule;
        const char* says;
        const char* skip = "";  // a rule the plant breaks as well, left out to see this one
    };
    const Case cases[] = {
        {"clear after loss", clearAfterLoss, 1, 1, "outcome", "was lost"},
        {"car ignores the player", carIgnoresPlayer, 8, 1, "traffic-yields", "moved the standing", "overlap"},
        {"car pulls out on the player", carPullsOutOnThePlayer, 16, 1, "gives-way", "pulled out with"},
        {"dialog without a way out", controlsWithoutButtons, 2, 1, "way-out", "nothing on screen could be pressed"},
        {"cash from nowhere", cashFromNowhere, 1, 2, "cash", "Cash went from"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        ChaosOptions planted = options(c.level, c.seed, 60, c.plant);
        if (*c.skip) planted.rules.skip.insert(c.skip);
        const auto results = runChaos(planted, out, err);
        ASSERT_EQ(results.size(), 1u) << c.name << err.str();
        const ChaosResult& r = results.front();
        ASSERT_TRUE(r.broke) << c.name << ": " << out.str();
        EXPECT_EQ(r.broke->rule, c.rule) << c.name << ": " << r.broke->message;
        EXPECT_NE(r.broke->message.find(c.says), std::string::npos) << c.name << ": " << r.broke->message;
        EXPECT_TRUE(r.reproduced) << c.name;
        // The scenario stops at the frame it broke in and ends in the expectation.
        std::ifstream in(r.written);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(text.str().ends_with("\nexpect rules held\n")) << c.name;
        std::ostringstream replayErr;
        Runner replay(RunOptions{PARKWAY_CONTENT_DIR, std::nullopt, 60, false, std::nullopt}, replayErr);
        replay.onFrame(c.plant());
        EXPECT_EQ(replay.run(loadScript(r.written, r.written.string())), kExpectationFailed) << c.name;
        EXPECT_NE(replayErr.str().find("got rule " + std::string(c.rule) + " broken at frame " +
                                       std::to_string(r.broke->frame)),
                  std::string::npos)
            << c.name << ": " << replayErr.str();
        EXPECT_EQ(replay.summary().frames, r.broke->frame) << c.name << ": no frame played past the break";
        // Without the fault the same seed holds every rule as far.
        ChaosOptions clean = options(c.level, c.seed, static_cast<double>(r.broke->frame) / 60 + 1);
        clean.rules = planted.rules;
        const auto held = runChaos(clean, out, err);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_FALSE(held.front().failed()) << c.name << ": " << out.str();
    }
}

TEST_F(Chaos, MistakesInTheCommandAndTheScriptSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"chaos", "--levels", "99"}, "--levels: no level at build index 99"},
        {{"chaos", "--levels", "3-x"}, "--levels: \"3-x\" is not a build index"},
        {{"chaos", "--skip", "gravity"}, "--skip: no rule \"gravity\"; the rules are outcome, progress"},
        {{"chaos", "--seed", "1", "--seeds", "2"}, "excludes"},
        {{"chaos", "--seconds", "0"}, "--seconds"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"parkway"};
        for (const std::string& a : c.args) argv.push_back(a.c_str());
        std::ostringstream out, err;
        EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), PARKWAY_CONTENT_DIR, out, err), 2)
            << c.args.back();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
    for (const char* bad : {"watch rules skip gravity", "watch rules skip", "watch rules only log", "watch things",
                            "expect rules", "expect rules broken", "drive chaos", "drive chaos -1", "drive chaos x"})
        EXPECT_THROW(parseScript(bad, "t.scn"), ScriptError) << bad;
    const Script ok = parseScript("watch rules skip overlap allow \"Animator: 2\"\nexpect rules held\n", "t.scn");
    const auto& w = std::get<cmd::WatchRules>(ok.commands[0].body);
    EXPECT_TRUE(w.options.skip.contains("overlap"));
    ASSERT_EQ(w.options.allowedWarnings.size(), 1u);
    EXPECT_EQ(w.options.allowedWarnings[0], "Animator: 2");

    // Asking whether the rules held before watching them is a script error.
    std::ostringstream err;
    Runner r(RunOptions{PARKWAY_CONTENT_DIR, std::nullopt, 60, false, std::nullopt}, err);
    EXPECT_EQ(r.run(parseScript("start 1\nexpect rules held\n", "t.scn")), kScriptError);
    EXPECT_NE(err.str().find("no watch rules before it"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace pw::runner
