// Score, the driving screen's nitro and crash read-outs, level clear, game over and the small
// buttons around them.
#include <gtest/gtest.h>

#include "level/OutcomeRig.h"
#include "platform/app/AppServices.h"
#include "platform/core/Log.h"
#include "platform/scene/LoadOperation.h"

namespace pw::test {
namespace {

using S = GameState;

// Takes a level to its win, its loss and its exits, and checks what each leaves in the preference
// keys, the dialogs, the music and the time scale. A test stores keys, starts the rig, usually
// enters driving, calls the controller directly and then steps game time, because the bonus and
// the hints arrive later than the call that asks for them. Starting the level copies Cash into
// Score, so a test that wants crash penalties writes Score after the start. The first outcome of
// an attempt holds, and several tests call the second one on purpose to prove it.
TEST(LevelScore, TickShowsTheScoreOnlyWhileDrivingAndOnGameTime) {
    OutcomeRig rig;
    // The start seeds Score with this 800, so a label written too early would read 800 instead of
    // the dash.
    rig.world.prefs().setInt("Cash", 800);
    rig.start();
    rig.run(1.5f);
    EXPECT_EQ(rig.score->text, "-");  // still choosing a scheme
    rig.drive();
    rig.world.prefs().setInt("Score", 550);
    // The label is refreshed on a timed tick, not at the moment the key changes, so it gets a full
    // second to catch up.
    rig.run(1.0f);
    EXPECT_EQ(rig.score->text, "550");
    rig.world.prefs().setInt("Score", 300);
    rig.gc->pauseGame();
    // Pausing leaves the driving state, and that alone would hold the label. With the state forced
    // back, the zero time scale is the only thing left that can keep it at 550.
    rig.gc->currentState = S::isGamePlay;  // time stands still even in the driving state
    rig.run(3.0f);
    EXPECT_EQ(rig.score->text, "550");
    // No resume is called: running time is enough to bring in the 300 stored during the pause.
    rig.world.setTimeScale(1);
    rig.run(1.0f);
    EXPECT_EQ(rig.score->text, "300");
}

TEST(LevelScore, NitroPanelFollowsTheKey) {
    OutcomeRig rig;
    rig.start();
    // A positive count shows the panel; zero or a negative one hides it. The last 1 proves that a
    // hidden panel comes back.
    const std::pair<int32_t, bool> steps[] = {{1, true}, {7, true}, {0, false}, {-1, false}, {1, true}};
    for (const auto& [nos, shown] : steps) {
        rig.world.prefs().setInt("NOS", nos);
        rig.world.step(OutcomeRig::kFrame);
        EXPECT_EQ(rig.nos->activeSelf(), shown) << nos;
    }
}

TEST(LevelScore, CrashAllowanceBarTable) {
    struct Row {
        int32_t crashes;
        float fill;
        // Empty means that no colour is to be set, so the bar keeps the one it has.
        std::optional<Color> color;
    };
    const Color warn{1, 140.0f / 255.0f, 0, 1}, red{1, 0, 0, 1};
    const Row rows[] = {{0, 1, std::nullopt}, {1, 2.0f / 3, warn}, {2, 1.0f / 3, red}, {3, 0, red}, {4, 0, red}};
    for (const Row& r : rows) {
        // The computed value is not clamped: 4 crashes give 1 - 4/3 = -1/3 here, while the bar on
        // the screen, checked further down, reads 0.
        EXPECT_NEAR(GameControllerScript::lifeFill(r.crashes), 1.0f - r.crashes / 3.0f, 1e-6f) << r.crashes;
        EXPECT_EQ(GameControllerScript::lifeColor(GameControllerScript::lifeFill(r.crashes)), r.color) << r.crashes;
    }
    // On the driving screen, from the kit's shared counter; the colour is never set back.
    OutcomeRig rig;
    rig.start();
    // Read before any crash, for the row with no colour of its own. That row must stay first,
    // because this one rig goes through all the rows and keeps the last colour it was given.
    const Color start = rig.life->color;
    for (const Row& r : rows) {
        MotorbikeRider::setCrashesCount(rig.world, r.crashes);
        rig.world.step(OutcomeRig::kFrame);
        EXPECT_NEAR(rig.life->fill(), r.fill, 1e-5f) << r.crashes;
        EXPECT_EQ(rig.life->color, r.color.value_or(start)) << r.crashes;
    }
}

TEST(LevelClear, RaisesProgressToTheNextSceneWithTheCap) {
    struct Case {
        int scene;
        int32_t before, after;
    };
    // The result is the larger of the stored value and scene + 1, held to 24. Scene 3 with 2
    // stored gives 4, and with 7 stored stays at 7. The cap also brings a stored 30 down to 24.
    const Case cases[] = {{3, 3, 4},    {3, 7, 7},    {3, 2, 4}, {23, 23, 24}, {24, 24, 24},
                          {21, 22, 22}, {21, 10, 22}, {1, 4, 4}, {24, 30, 24}};
    for (const Case& c : cases) {
        OutcomeRig rig;
        rig.world.prefs().setInt("LevelsClearedAmature", c.before);
        rig.start(c.scene);
        // No frame is stepped before the check, so progress is raised inside the call and does not
        // wait for the banner as the pay does.
        rig.gc->LevelClear();
        EXPECT_EQ(rig.pref("LevelsClearedAmature"), c.after) << c.scene << " from " << c.before;
    }
}

TEST(LevelClear, PaysFiveThousandAfterTheBannerAndShowsTheCash) {
    OutcomeRig rig;
    rig.world.prefs().setInt("Cash", 1000);
    rig.start(2);
    rig.drive();
    // Keeps Score apart from Cash to show which one the pay is added to: 1000 + 5000 makes 6000,
    // where Score would have made 5500.
    rig.world.prefs().setInt("Score", 500);  // two crash penalties
    rig.gc->LevelClear();
    EXPECT_EQ(rig.gc->currentState, S::isLevelClear);
    EXPECT_EQ(rig.pref("Adsss_LevelClear_Ad"), 1);
    EXPECT_TRUE(rig.winning->activeSelf());
    EXPECT_FALSE(rig.musicHolder->activeSelf());
    EXPECT_FALSE(rig.common->activeSelf());
    EXPECT_EQ(rig.world.timeScale(), 1.0f);
    // The two runs end at 1.7 s and 1.9 s, on either side of the moment when the bonus is paid.
    rig.run(1.7f);
    EXPECT_EQ(rig.pref("Cash"), 1000);
    EXPECT_EQ(rig.pref("adss_clear"), 0);
    rig.run(0.2f);
    EXPECT_EQ(rig.pref("Cash"), 6000);
    EXPECT_EQ(rig.clearScore->text, "6000");
    EXPECT_FALSE(rig.winning->activeSelf());
    EXPECT_EQ(rig.pref("adss_clear"), 1);
    EXPECT_EQ(rig.pref("Score"), 500);  // never written back on a clear
}

TEST(LevelClear, SceneOneSkipsTheOldClearFlag) {
    OutcomeRig rig;
    rig.start(1);
    rig.gc->LevelClear();
    // Scene 2 has its flag by 1.9 s, so a 0 after 2 s means that the flag is skipped, not late.
    rig.run(2.0f);
    EXPECT_EQ(rig.pref("Cash"), 5000);
    EXPECT_EQ(rig.pref("adss_clear"), 0);
}

TEST(LevelClear, JinglePlaysOnlyWithMusicOn) {
    // The key works in reverse: 0 is music on, 1 is music off.
    for (int32_t musicOff : {0, 1}) {
        OutcomeRig rig;
        rig.world.prefs().setInt("Music", musicOff);
        rig.start();
        // The start may have played the level clip already, so only the difference counts.
        const int before = rig.music->playCount();
        rig.gc->LevelClear();
        if (musicOff == 0) {
            EXPECT_EQ(rig.music->clip, rig.jingle);
            EXPECT_FALSE(rig.music->loop);
            EXPECT_EQ(rig.music->playCount(), before + 1);
            EXPECT_EQ(rig.music->lastPlayedClip(), "win-jingle");
        } else {
            // With music off the clip is not even exchanged for the jingle.
            EXPECT_EQ(rig.music->clip, rig.levelClip);
            EXPECT_EQ(rig.music->playCount(), before);
        }
    }
}

TEST(LevelGameOver, KeepsThePenaltiesStopsTimeAndSilencesTheMusic) {
    OutcomeRig rig;
    rig.world.prefs().setInt("Cash", 1000);
    rig.start();
    rig.drive();
    rig.world.prefs().setInt("Score", 500);
    rig.gc->gameOver();
    EXPECT_EQ(rig.gc->currentState, S::isGameOver);
    EXPECT_EQ(rig.world.timeScale(), 0.0f);
    // A loss writes Score over Cash, so the 500 taken by penalties is gone for good.
    EXPECT_EQ(rig.pref("Cash"), 500);
    EXPECT_EQ(rig.pref("Adsss_GameOver_Ad"), 1);
    EXPECT_EQ(rig.pref("adss_gameover"), 1);
    EXPECT_EQ(rig.music->clip, nullptr);
    EXPECT_FALSE(rig.music->isPlaying());
    EXPECT_TRUE(rig.over->activeSelf());
    EXPECT_FALSE(rig.common->activeSelf());
}

TEST(LevelGameOver, AfterAClearChangesNothing) {
    // A crash or a fall under the banner (1 s in) or under the dialog (after the bonus): the
    // clear stands, paid once, and no game-over dialog comes up.
    for (const float when : {1.0f, 2.5f}) {
        OutcomeRig rig;
        rig.world.prefs().setInt("Cash", 1000);
        rig.world.prefs().setInt("LevelsClearedAmature", 2);
        rig.start(2);
        rig.drive();
        rig.world.prefs().setInt("Score", 500);
        rig.gc->LevelClear();
        // The bonus lands between these two moments. At 1.0 s it is still pending and has to
        // survive the game over; at 2.5 s it is already in Cash and must not be overwritten by the
        // Score of 500.
        rig.run(when);
        rig.gc->gameOver();
        rig.run(5.0f);
        EXPECT_EQ(rig.gc->currentState, S::isLevelClear) << when;
        EXPECT_EQ(rig.pref("Cash"), 6000) << when;
        EXPECT_EQ(rig.pref("LevelsClearedAmature"), 3) << when;
        EXPECT_EQ(rig.pref("Adsss_GameOver_Ad"), 0) << when;
        EXPECT_EQ(rig.pref("adss_gameover"), 0) << when;
        EXPECT_FLOAT_EQ(rig.world.timeScale(), 1.0f) << when;
        EXPECT_FALSE(rig.over->activeSelf()) << when;
        EXPECT_FALSE(rig.winning->activeSelf()) << when;
    }
}

TEST(LevelOutcome, OneAttemptHasOneOutcome) {
    // Lost first: a clear that follows (the bike still in the bay, time running again after an
    // app switch) changes nothing.
    OutcomeRig lost;
    lost.world.prefs().setInt("Cash", 1000);
    lost.world.prefs().setInt("LevelsClearedAmature", 2);
    lost.start(2);
    lost.drive();
    lost.gc->gameOver();
    // Game over stopped time. With time running, a bonus scheduled by the late clear would have 3
    // s to appear in Cash.
    lost.world.setTimeScale(1);
    lost.gc->LevelClear();
    lost.run(3.0f);
    EXPECT_EQ(lost.gc->currentState, S::isGameOver);
    EXPECT_EQ(lost.pref("LevelsClearedAmature"), 2);
    // Nothing was lost in this attempt, so the loss writes back the same 1000 that the start
    // copied into Score.
    EXPECT_EQ(lost.pref("Cash"), 1000);
    EXPECT_EQ(lost.pref("Adsss_LevelClear_Ad"), 0);
    EXPECT_FALSE(lost.winning->activeSelf());
    EXPECT_TRUE(lost.over->activeSelf());
    // Cleared first: a second destination and a game over under the banner change nothing;
    // the clear is raised and paid once.
    OutcomeRig cleared;
    cleared.world.prefs().setInt("Cash", 1000);
    cleared.start(2);
    cleared.gc->LevelClear();
    // Half a second in, the first bonus is still pending; paying for both clears would end at
    // 11000.
    cleared.run(0.5f);
    cleared.gc->LevelClear();  // a second destination of the same attempt
    cleared.gc->gameOver();
    cleared.run(4.0f);
    EXPECT_EQ(cleared.gc->currentState, S::isLevelClear);
    EXPECT_EQ(cleared.pref("LevelsClearedAmature"), 3);
    EXPECT_EQ(cleared.pref("Cash"), 6000);
    EXPECT_FALSE(cleared.over->activeSelf());
    // Leaving: once a scene change is asked for, neither outcome comes any more.
    OutcomeRig leaving;
    leaving.world.prefs().setInt("Cash", 1000);
    leaving.start(2);
    leaving.gc->LevelClear();
    leaving.gc->levelClearMenu(2);
    leaving.world.prefs().setInt("Score", 10);
    leaving.gc->gameOver();
    leaving.gc->LevelClear();
    EXPECT_EQ(leaving.gc->currentState, S::isLoading);
    EXPECT_EQ(leaving.pref("LevelsClearedAmature"), 3);
    // A game over would have set the time scale to 0 and its ad key to 1.
    EXPECT_FLOAT_EQ(leaving.world.timeScale(), 1.0f);
    EXPECT_EQ(leaving.pref("Adsss_GameOver_Ad"), 0);
}

TEST(LevelOutcome, TheSpentCrashAllowanceLosesTheLevel) {
    OutcomeRig rig;
    rig.world.prefs().setInt("Cash", 1000);
    rig.start(2);
    rig.drive();
    rig.world.prefs().setInt("Score", 500);
    // Ends as gameOver does, down to writing the 500 of Score into Cash.
    rig.gc->crashAllowanceSpent();
    EXPECT_EQ(rig.gc->currentState, S::isGameOver);
    EXPECT_EQ(rig.pref("Cash"), 500);
    // A bike that crashes rolling on under the level-clear dialog does not undo the clear.
    OutcomeRig cleared;
    cleared.start(2);
    cleared.gc->LevelClear();
    cleared.gc->crashAllowanceSpent();
    EXPECT_EQ(cleared.gc->currentState, S::isLevelClear);
}

TEST(LevelButtons, DelayCoversTheGameOverAndRestartsTimeForItsHints) {
    OutcomeRig rig;
    rig.start(3);
    GameObject* hint = rig.make("RestartText1", false);
    rig.gc->textforRestart1 = hint;
    // One second each lets the sequence reach its scene load within the 4.6 s stepped below. The
    // first hint needs no setting here and comes between 0.4 s and 0.6 s.
    rig.gc->waitforrestaret2 = rig.gc->waitforrestaret3 = rig.gc->waitforrestaret4 = 1;
    rig.gc->gameOver();
    rig.gc->Delay();
    EXPECT_TRUE(rig.cover->activeSelf());
    EXPECT_EQ(rig.world.timeScale(), 1.0f);
    rig.run(0.4f);
    EXPECT_FALSE(hint->activeSelf());
    rig.run(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_EQ(rig.gc->currentState, S::isGameOver);  // the dialog stays under the cover
    rig.run(4.0f);
    ASSERT_NE(rig.gc->loadingProgress, nullptr);
    // The load asks for the running scene, 3, which makes it a restart.
    EXPECT_EQ(rig.gc->loadingProgress->buildIndex(), 3);
}

TEST(LevelButtons, RateUsOpensTheAppsStorePage) {
    OutcomeRig rig;
    rig.start();
    rig.gc->rateus();
    ASSERT_EQ(rig.world.app().openedURLs().size(), 1u);
    EXPECT_EQ(rig.world.app().openedURLs()[0], "market://details?id=com.parkway.ride");
    // An identifier that would change the address opens nothing.
    rig.gc->bundleID = "com.x&y=1";
    // Must exist before the call whose message it is to catch.
    LogCapture log;
    rig.gc->rateus();
    EXPECT_EQ(rig.world.app().openedURLs().size(), 1u);
    EXPECT_TRUE(log.contains("rateus: bundleID is not a store identifier"));
}

TEST(LevelButtons, CashNeverWrapsPastTheTop) {
    OutcomeRig rig;
    rig.world.prefs().setInt("Cash", 2147483000);
    rig.start();
    // Called directly, so the bonus is added without a banner. 2147483000 + 5000 is 4353 above the
    // largest 32-bit value, and the sum stops at that value.
    rig.gc->clearScreen();
    EXPECT_EQ(rig.pref("Cash"), 2147483647);
}

}  // namespace
}  // namespace pw::test
