// The truck levels' controller at a level clear on a small world: the last levels offer no next
// level, and a loss after the clear, under the banner or the dialog, takes nothing back.
#include <gtest/gtest.h>

#include "level/BackupGameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/RectTransform.h"

namespace pw::test {
namespace {

struct BackupRig {
    World world;
    BackupGameControllerScript* gc = nullptr;
    GameObject *next = nullptr, *replay = nullptr, *clearDialog = nullptr, *overDialog = nullptr;

    explicit BackupRig(int scene) {
        world.setActiveScene(scene);
        world.prefs().setInt("Cash", 1000);
        next = &world.createObject("NextButton");
        replay = &world.createObject("ReplayButton");
        auto& rect = replay->addComponent<RectTransform>();
        rect.position = {-220, 60};
        clearDialog = &world.createObject("LevelClearDialogue");
        clearDialog->setActive(false);
        overDialog = &world.createObject("GameOverDialogue");
        overDialog->setActive(false);
        GameObject& root = world.createUnbuilt("GameController");
        gc = &root.addComponent<BackupGameControllerScript>();
        gc->nextLevelButton = next;
        gc->sameLevelButton = replay;
        gc->levelClearDialogue = clearDialog;
        gc->gameOverDialogue = overDialog;
        world.activateTree(root);
        world.step(0.02f);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.step(0.02f);
    }
};

TEST(BackupLevelClear, FromSceneFifteenTheReplayButtonStandsAlone) {
    struct Case {
        int scene;
        bool nextShown;
        float replayX;
    };
    for (const Case& c : {Case{14, true, -220}, Case{15, false, 220}}) {
        BackupRig rig(c.scene);
        rig.gc->LevelClear();
        EXPECT_EQ(rig.next->activeSelf(), c.nextShown) << c.scene;
        const Vec2 p = rig.replay->getComponent<RectTransform>()->position;
        EXPECT_FLOAT_EQ(p.x, c.replayX) << c.scene;
        EXPECT_FLOAT_EQ(p.y, 60) << c.scene;  // only the horizontal place moves
    }
}

TEST(BackupLevelClear, ALossAfterTheClearTakesNothingBack) {
    // The clock running out or the load falling off, 1 s into the banner or under the dialog:
    // the clear stands, its raise and its pay once, and no game-over dialog comes up.
    for (const float when : {1.0f, 3.5f}) {
        BackupRig rig(5);
        rig.world.prefs().setInt("mode", 1);
        rig.world.prefs().setInt("Score", 900);
        rig.gc->presentLevelTimer = 75;
        rig.run(0.1f);
        rig.gc->LevelClear();
        rig.run(when);
        rig.gc->gameOver();
        rig.gc->LevelClear();  // the truck still in the bay: a second clear pays nothing more
        rig.run(4.0f);
        EXPECT_EQ(rig.gc->currentState, BackupGameState::isLevelClear) << when;
        EXPECT_EQ(rig.world.prefs().getInt("Cash"), 1000 + 500 + 750 + 100) << when;
        EXPECT_EQ(rig.world.prefs().getInt("LevelsClearedPro"), 6) << when;
        EXPECT_FALSE(rig.overDialog->activeSelf()) << when;
        EXPECT_TRUE(rig.clearDialog->activeSelf()) << when;
    }
}

TEST(BackupLevelClear, ALostLevelStaysLost) {
    // The clock ran out (or the cargo fell) with the truck in the bay: the clear that follows
    // raises nothing and pays nothing; the scene runs on under the game-over dialog.
    for (int mode : {0, 1}) {
        BackupRig rig(5);
        rig.world.prefs().setInt("mode", mode);
        rig.world.prefs().setInt("LevelsClearedAmature", 5);
        rig.gc->gameOver();
        rig.gc->LevelClear();
        rig.run(4);
        EXPECT_EQ(rig.gc->currentState, BackupGameState::isGameOver) << mode;
        EXPECT_EQ(rig.world.prefs().getInt("Cash"), 1000) << mode;
        EXPECT_EQ(rig.world.prefs().getInt("LevelsClearedAmature"), 5) << mode;
        EXPECT_FALSE(rig.world.prefs().hasKey("LevelsClearedPro")) << mode;
        EXPECT_FALSE(rig.clearDialog->activeSelf()) << mode;
    }
}

TEST(BackupLevelClear, TheClearScreenPaysTheBonusThreeSecondsLater) {
    BackupRig rig(5);
    rig.gc->presentLevelTimer = 75;
    rig.run(0.1f);
    rig.gc->LevelClear();
    rig.run(2.9f);
    EXPECT_EQ(rig.world.prefs().getInt("Cash"), 1000);
    rig.run(0.2f);
    EXPECT_EQ(rig.world.prefs().getInt("Cash"), 1000 + 500 + 750 + 100);
    EXPECT_TRUE(rig.clearDialog->activeSelf());
}

}  // namespace
}  // namespace pw::test
