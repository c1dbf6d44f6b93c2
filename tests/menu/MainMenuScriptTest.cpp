// The menu's screen flow: start-up, the play, settings and mode screens, the back key, links.
#include <gtest/gtest.h>

#include "TestNames.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuWorld.h"
#include "menu/PrefKeys.h"
#include "platform/app/AppServices.h"
#include "platform/core/Log.h"

namespace pw::test {
namespace {

using MenuStartTest = MenuWorld;

// Starts from an empty store, so the values below come from the menu's own start-up.
TEST_F(MenuStartTest, FreshStoreGetsTheFirstRunValuesLoopingMusicAndThePlayScreen) {
    start();
    EXPECT_EQ(key(PrefKeys::kCash), 1000);
    EXPECT_EQ(key(PrefKeys::vehicle(0)), 1);
    EXPECT_EQ(key(PrefKeys::kLevelsClearedAmature), 1);
    EXPECT_EQ(key(PrefKeys::kLevelsClearedPro), 5);
    EXPECT_TRUE(prefs().hasKey(PrefKeys::kMusic));
    EXPECT_TRUE(prefs().hasKey(PrefKeys::kSound));
    // For both keys 0 means on and 1 means off. The hasKey checks above show that the zeros were
    // really stored and not just read from absent keys.
    EXPECT_EQ(key(PrefKeys::kMusic) + key(PrefKeys::kSound), 0);
    EXPECT_EQ(key(PrefKeys::kSecondTime), 1);
    EXPECT_EQ(key(PrefKeys::kOneTimePrivacyPanel), 1);
    EXPECT_EQ(key(PrefKeys::kBannerAd), 2);
    EXPECT_TRUE(prefs().hasKey(PrefKeys::kOldMenu));

    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->lastPlayedClip(), "menuMusic");
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
    // Compares the state of all the screens at once, so another screen left on would fail as well
    // as a missing play screen.
    EXPECT_EQ(screens(), kPlay);
    EXPECT_FALSE(shown(menu->privacypanel));
    EXPECT_FALSE(shown(menu->rewardcanvas));
    EXPECT_EQ(cash->text, "1000");
    EXPECT_EQ(menu->cashPlaceHolder->text, "1000");
}

// Two keys are set in advance and the first-run marker is not. The existing values must survive
// while the absent vehicle key is still filled in, so start-up has to decide key by key.
TEST_F(MenuStartTest, AnOlderInstallKeepsItsCashAndProgress) {
    prefs().setInt(PrefKeys::kCash, 250);
    prefs().setInt(PrefKeys::kLevelsClearedAmature, 9);
    start();
    EXPECT_EQ(key(PrefKeys::kCash), 250);
    EXPECT_EQ(key(PrefKeys::kLevelsClearedAmature), 9);
    EXPECT_EQ(key(PrefKeys::vehicle(0)), 1);
    EXPECT_EQ(cash->text, "250");
}

TEST_F(MenuStartTest, MusicOffAtStartIsSilentUntilSettingsTurnItOn) {
    // Marks the store as already used, so the two off values below count as the player's own
    // settings.
    prefs().setInt(PrefKeys::kSecondTime, 1);
    prefs().setInt(PrefKeys::kMusic, 1);
    prefs().setInt(PrefKeys::kSound, 1);
    // Must exist before start(), because the message is logged during start-up.
    LogCapture log;
    start();
    EXPECT_TRUE(log.contains("Music is off"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(menu->musicStatus, 1);
    EXPECT_EQ(menu->soundStatus, 1);

    op("playScreenOptions", 2);
    // The frame lets the menu bring its canvases in line with the new state before they are read.
    frame();
    EXPECT_EQ(screens(), kSettings);
    EXPECT_TRUE(shown(menu->musicOnOff[1]));  // the off-marker of the music button
    op("settingsScreenOptions", 2);
    EXPECT_EQ(key(PrefKeys::kMusic), 0);
    EXPECT_EQ(menu->musicStatus, 0);
    EXPECT_FALSE(shown(menu->musicOnOff[1]));
    // A count of 1 shows that this toggle was the first time the source played, so start-up did
    // not play it and stop it again.
    EXPECT_EQ(music->playCount(), 1);
    op("settingsScreenOptions", 2);
    EXPECT_EQ(key(PrefKeys::kMusic), 1);
    EXPECT_TRUE(shown(menu->musicOnOff[1]));
    EXPECT_EQ(music->isPlaying(), false);
}

TEST_F(MenuStartTest, MusicOffIsLoggedAlsoWithoutAMusicSource) {
    // The source is removed before start(), so both start-up and the later toggle have to cope
    // with a null source.
    build([](MainMenuScript& m) { m.musicSource = nullptr; });
    prefs().setInt(PrefKeys::kSecondTime, 1);
    prefs().setInt(PrefKeys::kMusic, 1);
    LogCapture log;
    start();
    EXPECT_TRUE(log.contains("Music is off"));
    op("settingsScreenOptions", 2);  // nothing to start, nothing breaks
    EXPECT_EQ(key(PrefKeys::kMusic), 0);
}

// On the settings screen option 1 flips sound, option 2 flips music and option 0 goes back. Sound
// goes from 0 to 1 and back to 0 while the music keeps playing.
TEST_F(MenuStartTest, SoundToggleFlipsTheKeyAndTheOffMarkerOnly) {
    start();
    op("playScreenOptions", 2);
    op("settingsScreenOptions", 1);
    EXPECT_EQ(key(PrefKeys::kSound), 1);
    EXPECT_EQ(menu->soundStatus, 1);
    EXPECT_TRUE(shown(menu->soundOnOff[1]));
    EXPECT_TRUE(music->isPlaying());
    op("settingsScreenOptions", 1);
    EXPECT_EQ(key(PrefKeys::kSound), 0);
    EXPECT_FALSE(shown(menu->soundOnOff[1]));
    op("settingsScreenOptions", 9);  // ignored
    EXPECT_EQ(key(PrefKeys::kSound), 0);
    op("settingsScreenOptions", 0);
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
    EXPECT_EQ(clicks->oneShotCount(), 1);  // the play option clicked; settings never do
}

// The two flags say whether each lock is still shown, so true means the mode is not yet earned.
struct ModeLockCase {
    int32_t levelsOpen;
    bool freeRoamLocked, proLocked;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as the struct.
void PrintTo(const ModeLockCase& c, std::ostream* os) {
    *os << c.levelsOpen << " levels open";
}

// MenuWorld already is a test fixture, so the parameter is added through WithParamInterface
// instead of TestWithParam, which would bring in a second test base.
class MenuModeLockTest : public MenuWorld, public ::testing::WithParamInterface<ModeLockCase> {};

TEST_P(MenuModeLockTest, OpeningTheModeScreenRemovesTheLocksThatProgressEarned) {
    start();
    // Written after start(), so the test passes only if the locks are worked out from the store
    // when the mode screen opens and not once at start-up.
    prefs().setInt(PrefKeys::kLevelsClearedAmature, GetParam().levelsOpen);
    op("playScreenOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    EXPECT_EQ(shown(menu->freeRoamActivate), GetParam().freeRoamLocked);
    EXPECT_EQ(shown(menu->proModeActivate), GetParam().proLocked);
    EXPECT_EQ(clicks->oneShotCount(), 1);
}

// The values sit on both sides of each limit: free roam is locked at 4 and open at 5, pro mode is
// locked at 6 and open at 7.
INSTANTIATE_TEST_SUITE_P(MenuProgress, MenuModeLockTest,
                         ::testing::Values(ModeLockCase{1, true, true}, ModeLockCase{4, true, true},
                                           ModeLockCase{5, false, true}, ModeLockCase{6, false, true},
                                           ModeLockCase{7, false, false}),
                         test::PrintedName{});

using MenuModeTest = MenuWorld;

// Option 3 stores mode 1 but stays on the mode screen; option 1 moves on only when that mode is
// stored. Before that it just clicks, which makes two clicks together with the play option.
TEST_F(MenuModeTest, ContinueInProModeNeedsModeOneAndOtherwiseOnlyClicks) {
    start();
    op("playScreenOptions", 1);
    frame();
    op("modeSelectionScreenOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    EXPECT_EQ(clicks->oneShotCount(), 2);

    op("modeSelectionScreenOptions", 3);
    EXPECT_EQ(key(PrefKeys::kMode), 1);
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    op("modeSelectionScreenOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
    frame();
    EXPECT_EQ(screens(), kVehicleScreen);
    EXPECT_EQ(menu->vehicleNameText->text, "Bike 0");
    EXPECT_EQ(menu->selectedLevel, 0);         // level locks refreshed
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 21);  // nothing confirmed yet: never the menu again
}

TEST_F(MenuModeTest, ContinueInProModeKeepsTheLastConfirmedLevel) {
    start();
    // Counterpart to the test above, where 21 was filled in because no level had been confirmed.
    // Here a level is stored, so continuing must leave the 4 alone.
    prefs().setInt(PrefKeys::kLoadLevel, 4);
    prefs().setInt(PrefKeys::kMode, 1);
    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 4);
}

// Option 2 stores mode 0 and sets the time flag, while option 6 clears the flag. Only option 2
// changes the state; option 6 swaps the canvases and leaves the state at the mode screen.
TEST_F(MenuModeTest, CareerOpensTheLevelListAndTimeTrialStaysOnTheModeScreen) {
    start();
    LogCapture log;
    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 2);
    EXPECT_EQ(key(PrefKeys::kMode), 0);
    EXPECT_TRUE(menu->ToggleTimeMode);
    EXPECT_TRUE(log.contains("0 Amateur Mode"));
    frame();
    EXPECT_EQ(screens(), kLevelList);
    // The first run stores one open level, so the first lock is gone and the second is still
    // there.
    EXPECT_FALSE(shown(menu->levelObjects[0]));
    EXPECT_TRUE(shown(menu->levelObjects[1]));

    op("modeSelectionScreenOptions", 8);  // back from the career list
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    op("modeSelectionScreenOptions", 6);
    EXPECT_FALSE(menu->ToggleTimeMode);
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    pressBack();  // ignored here; the time-trial list stays as the handler left it
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    // The back key changed neither the state nor the canvases, so the time-trial list is still up
    // although the state names the mode screen.
    EXPECT_TRUE(shown(menu->TimeTrailLevels));
    EXPECT_FALSE(shown(menu->ModeSelectionCanvas));

    op("modeSelectionScreenOptions", 9);  // out of range: back from the time-trial list
    EXPECT_FALSE(shown(menu->TimeTrailLevels));
    EXPECT_TRUE(shown(menu->ModeSelectionCanvas));
    op("modeSelectionScreenOptions", 0);
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
}

TEST_F(MenuModeTest, GameStateUpdateOutsideTheStatesLogsAndChangesNothing) {
    start();
    LogCapture log;
    // Taken before the bad calls, so the check below proves that neither 7 nor -1 changed a
    // canvas.
    const Screens before = screens();
    op("GameStateUpdate", 7);
    op("GameStateUpdate", -1);
    EXPECT_EQ(screens(), before);
    EXPECT_TRUE(log.contains("Error in GameStateUpdate Method!!!"));
    // A value in range still works after the rejected ones and leaves just the last of the seven
    // flags set.
    op("GameStateUpdate", 4);
    EXPECT_EQ(screens(), (Screens{false, false, false, false, false, false, true}));
}

// The back key from each screen, reached the way a player gets there.
using MenuBackKeyTest = MenuWorld;

// One continuous walk, so each part starts from the screen where the previous one ended. Moving or
// removing a step changes what the later back presses meet.
TEST_F(MenuBackKeyTest, BackKeyOnEachScreen) {
    start();
    op("playScreenOptions", 2);
    pressBack();
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
    EXPECT_EQ(screens(), kPlay);

    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 2);
    frame();
    pressBack();  // level list -> play screen
    EXPECT_EQ(menu->currentState, MainMenuState::PlayScreen);
    EXPECT_EQ(screens(), kPlay);

    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 6);  // time trial, then a level from it
    op("levelScreenOption", 1);
    frame();
    EXPECT_EQ(screens(), kVehicleScreen);
    pressBack();  // the vehicle screen always returns to the career list
    EXPECT_EQ(menu->currentState, MainMenuState::LevelSelectionScreen);
    EXPECT_EQ(screens(), kLevelList);

    op("levelScreenOption", 1);
    op("carSelectionOptions", 0);  // the on-screen back goes to the time-trial list
    EXPECT_EQ(menu->currentState, MainMenuState::TimerSelectionScreen);
    pressBack();
    EXPECT_EQ(menu->currentState, MainMenuState::TimerSelectionScreen);
    EXPECT_TRUE(shown(menu->TimeTrailLevels));

    // Checked just before the last press, so none of the earlier back presses can have asked the
    // app to quit.
    EXPECT_FALSE(w.app().quitRequested());
    // These two options lead from the time-trial list through the mode screen to the play screen,
    // the one place where the back key quits.
    op("modeSelectionScreenOptions", 7);
    op("modeSelectionScreenOptions", 0);
    pressBack();  // the play screen quits
    EXPECT_TRUE(w.app().quitRequested());
}

TEST_F(MenuBackKeyTest, BackKeyIsIgnoredWhileLoading) {
    start();
    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 2);
    op("levelScreenOption", 1);
    // Go is accepted because vehicle 0 is on show and the first run marks it as owned.
    op("carSelectionOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::LoadingScreen);
    pressBack();
    EXPECT_EQ(menu->currentState, MainMenuState::LoadingScreen);
    EXPECT_EQ(screens(), kLoading);
    EXPECT_FALSE(w.app().quitRequested());
}

using MenuLinksTest = MenuWorld;

// The expected list is in the order of the options pressed. Option 7 puts the developer account
// into a store address, and option 8 builds one from the bundle identifier.
TEST_F(MenuLinksTest, StoreLinksOpenTheirSettingsAndNothingElse) {
    build([](MainMenuScript& m) {
        m.moreGamesLink = "market://dev?id=1234";
        m.rateLink = "market://details?id=com.parkway.game";
        m.instagramLink = "https://instagram.example/parkway";
        m.twitterLink = "";
        m.developerAccountID = "5550001";
    });
    start();
    LogCapture log;
    for (int32_t option : {3, 4, 5, 6, 7, 8}) op("playScreenOptions", option);
    EXPECT_EQ(w.app().openedURLs(),
              (std::vector<std::string>{"market://dev?id=1234", "market://details?id=com.parkway.game",
                                        "https://instagram.example/parkway", "market://dev?id=5550001",
                                        "market://details?id=com.parkway.game"}));
    EXPECT_TRUE(log.contains("market://details?id=com.parkway.game"));  // option 8 logs its address
    op("playScreenOptions", 42);
    EXPECT_TRUE(log.contains("Invalid argument in Play Screen Dialogue"));
    // The six link options click once each, and so does the invalid 42.
    EXPECT_EQ(clicks->oneShotCount(), 7);
}

TEST_F(MenuLinksTest, AnIdentifierThatWouldChangeTheAddressIsRefused) {
    build([](MainMenuScript& m) {
        // In an address the ampersand would start a further query parameter; the developer account
        // below contains a space, which an address may not hold. Both identifiers must be refused,
        // not passed on.
        m.bundleID = "com.game&evil=1";
        m.developerAccountID = "a b";
    });
    LogCapture log;
    start();
    EXPECT_FALSE(log.lines().empty());  // reported when the scene loads
    op("playScreenOptions", 8);
    op("playScreenOptions", 7);
    EXPECT_TRUE(w.app().openedURLs().empty());
}

TEST_F(MenuLinksTest, PrivacyPanelOpensOnRequestAndRecordsTheAnswer) {
    start();
    EXPECT_FALSE(prefs().hasKey(PrefKeys::kGDPRConstent));
    op("privacyOn");
    EXPECT_TRUE(shown(menu->privacypanel));
    op("privacydeclined");
    EXPECT_FALSE(shown(menu->privacypanel));
    // A refusal is stored as 0, so only the presence of the key separates a player who declined
    // from one who has not answered.
    EXPECT_TRUE(prefs().hasKey(PrefKeys::kGDPRConstent));
    EXPECT_EQ(key(PrefKeys::kGDPRConstent), 0);
    op("privacyOn");
    op("privacyaccept");
    EXPECT_EQ(key(PrefKeys::kGDPRConstent), 1);
    EXPECT_FALSE(shown(menu->privacypanel));
}

TEST_F(MenuLinksTest, AFinishedRewardedVideoIsPaidOnceByTheMenuFrame) {
    start();
    op("VideoRewardVideo");
    EXPECT_EQ(key(PrefKeys::kRewardAd), 1);
    // Stands in for the finished video, which sets this flag; the menu's frame is what pays.
    prefs().setInt(PrefKeys::kRewardVideoFinished, 1);
    frame();
    // The second frame would pay again if the first had not reset the flag. The starting 1000 plus
    // one reward of 1000 gives the 2000 below.
    frame();
    EXPECT_EQ(key(PrefKeys::kCash), 2000);
    EXPECT_EQ(key(PrefKeys::kRewardVideoFinished), 0);
    EXPECT_EQ(cash->text, "2000");
}

TEST_F(MenuLinksTest, AppPauseStopsGameTimeAndResumeRestartsIt) {
    start();
    // Going to the background sets the time scale to 0, and coming back restores 1.
    w.setBackground(true);
    EXPECT_EQ(w.timeScale(), 0.0f);
    w.setBackground(false);
    EXPECT_EQ(w.timeScale(), 1.0f);
}

}  // namespace
}  // namespace pw::test
