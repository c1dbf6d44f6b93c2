// The level list, the vehicle screen, purchases, lock panels, the hint sequence and the launch.
#include <gtest/gtest.h>

#include "TestNames.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuWorld.h"
#include "menu/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/LoadOperation.h"

namespace pw::test {
namespace {

class MenuLevelListTest : public MenuWorld {
protected:
    // Writes the progress after start() and before the list opens, because opening the career list
    // is what refreshes the locks and the selected level.
    void openCareer(int32_t levelsOpen) {
        start();
        prefs().setInt(PrefKeys::kLevelsClearedAmature, levelsOpen);
        op("playScreenOptions", 1);
        op("modeSelectionScreenOptions", 2);
    }
    // Each lock still shown adds one, since the bool converts to 0 or 1.
    int32_t locksShown() const {
        int32_t n = 0;
        for (const auto& lock : menu->levelObjects) n += shown(lock);
        return n;
    }
};

// selectedLevel counts from zero while the stored level counts from one, so index 0 is confirmed
// as 1.
TEST_F(MenuLevelListTest, OneLevelOpenRemovesOnlyTheFirstLockAndConfirmsLevelOne) {
    openCareer(1);
    EXPECT_FALSE(shown(menu->levelObjects[0]));
    EXPECT_EQ(locksShown(), kLevels - 1);
    EXPECT_EQ(menu->selectedLevel, 0);
    op("levelScreenOption", 1);
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 1);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
}

TEST_F(MenuLevelListTest, SevenLevelsOpenSelectTheSeventhAndAPickedLevelLoadsItsScene) {
    openCareer(7);
    EXPECT_EQ(locksShown(), kLevels - 7);
    // Index 7 is the eighth level, the first one that seven open levels leave locked.
    EXPECT_TRUE(shown(menu->levelObjects[7]));
    EXPECT_EQ(menu->selectedLevel, 6);
    // Picks the third level by its zero-based index, so confirming stores 3 in place of the
    // preselected seventh level.
    op("selectLevel", 2);
    op("levelScreenOption", 1);
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 3);
}

TEST_F(MenuLevelListTest, ProgressPastTheListOpensEveryLockAndLocksNeverComeBack) {
    // Progress beyond the list must not lead to an index past its end: 40 open levels select the
    // last level.
    openCareer(40);
    EXPECT_EQ(locksShown(), 0);
    EXPECT_EQ(menu->selectedLevel, kLevels - 1);
    prefs().setInt(PrefKeys::kLevelsClearedAmature, 1);
    // With progress set back to 1 the refresh moves the selection to the first level but shows no
    // lock again, because it only ever removes locks.
    op("updateLevels");
    EXPECT_EQ(locksShown(), 0);
    EXPECT_EQ(menu->selectedLevel, 0);
}

TEST_F(MenuLevelListTest, ProModeConfirmsThePromodeScene) {
    openCareer(3);
    // Must follow openCareer(), which stores mode 0 on the way. Three open levels would confirm
    // level 3, but mode 1 takes precedence and gives 21.
    prefs().setInt(PrefKeys::kMode, 1);
    op("levelScreenOption", 1);
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 21);
}

// There are two pages, so next and previous both flip between them; the counter and the visible
// panel must agree after each step.
TEST_F(MenuLevelListTest, PagesWrapBothWays) {
    openCareer(1);
    const auto page = [&](int i) { return shown(menu->levelSeletionPanels[static_cast<size_t>(i)]); };
    op("levelScreenOption", 2);
    EXPECT_EQ(menu->panelCounter, 1);
    EXPECT_FALSE(page(0));
    EXPECT_TRUE(page(1));
    op("levelScreenOption", 2);  // next from page 1 shows page 0
    EXPECT_EQ(menu->panelCounter, 0);
    EXPECT_TRUE(page(0));
    EXPECT_FALSE(page(1));
    op("levelScreenOption", 3);  // previous from page 0 shows page 1
    EXPECT_EQ(menu->panelCounter, 1);
    EXPECT_FALSE(page(0));
    EXPECT_TRUE(page(1));
}

TEST_F(MenuLevelListTest, InvalidOptionLogsAndBackReturnsToTheModeScreen) {
    openCareer(1);
    LogCapture log;
    op("levelScreenOption", 5);
    EXPECT_TRUE(log.contains("Invalid entry in level screen options"));
    EXPECT_EQ(menu->currentState, MainMenuState::LevelSelectionScreen);
    op("levelScreenOption", 0);
    EXPECT_EQ(menu->currentState, MainMenuState::ModeSelectionScreen);
    EXPECT_TRUE(shown(menu->ModeSelectionCanvas));
    EXPECT_FALSE(shown(menu->levelScreenCanvas));
}

// The level counts from zero and the number is the text shown to the player. The picture is the
// index of the one preview that should be on.
struct HighlightCase {
    int32_t level;
    const char* number;
    int picture;
};

// Prints the level counted from one, to match the text on the screen.
void PrintTo(const HighlightCase& c, std::ostream* os) {
    *os << "level " << c.level + 1;
}

class MenuHighlightTest : public MenuWorld, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(MenuHighlightTest, HighlightNumberAndPreviewFollowTheLevel) {
    start();
    // Called straight from the play screen, so the highlight, number and preview must update
    // without the level list being open.
    op("updateSelectedLevel", GetParam().level);
    for (int32_t i = 0; i < kLevels; ++i)
        EXPECT_EQ(shown(menu->selectedTextures[static_cast<size_t>(i)]), i == GetParam().level) << i;
    EXPECT_EQ(menu->levelNumberText->text, GetParam().number);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(menu->levelSelectionImages[static_cast<size_t>(i)]->gameObject().activeSelf(),
                  i == GetParam().picture)
            << i;
}

// The preview does not follow the level number directly: level indexes 2, 3 and 4 show pictures 2,
// 1 and 0, and index 0 also shows picture 0.
INSTANTIATE_TEST_SUITE_P(MenuLevels, MenuHighlightTest,
                         ::testing::Values(HighlightCase{2, "Level 3", 2}, HighlightCase{3, "Level 4", 1},
                                           HighlightCase{4, "Level 5", 0}, HighlightCase{0, "Level 1", 0}),
                         test::PrintedName{});

class MenuVehicleTest : public MenuWorld {
protected:
    // Confirms level 1 on the way, with the first-run store: 1000 cash and vehicle 0 owned.
    void openVehicles() {
        start();
        op("playScreenOptions", 1);
        op("modeSelectionScreenOptions", 2);
        op("levelScreenOption", 1);
    }
    // Returns the index of the single vehicle shown, or -1 when none or more than one is on, so a
    // preview left behind fails the comparison.
    int vehicleOnShow() const {
        int on = -1, count = 0;
        for (size_t k = 0; k < menu->vehicles.size(); ++k)
            if (shown(menu->vehicles[k])) on = static_cast<int>(k), ++count;
        return count == 1 ? on : -1;
    }
};

TEST_F(MenuVehicleTest, BrowsingWrapsAroundAndTheDetailsFollowThePreview) {
    openVehicles();
    EXPECT_EQ(menu->vehicleNameText->text, "Bike 0");
    op("carSelectionOptions", 2);  // previous on vehicle 0: the last one
    EXPECT_EQ(menu->vehicleCounter, kVehicles - 1);
    EXPECT_EQ(vehicleOnShow(), kVehicles - 1);
    EXPECT_EQ(menu->vehicleNameText->text, "Bike 7");
    // The figures differ from vehicle to vehicle, so text left over from vehicle 0 would be
    // noticed.
    EXPECT_EQ(menu->topSpeedPlaceHolder->text, "107");
    EXPECT_EQ(menu->accelerationPlaceHolder->text, "57");
    EXPECT_EQ(menu->handlingPlaceHolder->text, "17");
    EXPECT_EQ(menu->vehiclePricePlaceHolder->text, "7000");
    EXPECT_TRUE(shown(menu->buyButton));
    op("carSelectionOptions", 3);  // next on the last: vehicle 0
    EXPECT_EQ(menu->vehicleCounter, 0);
    EXPECT_EQ(vehicleOnShow(), 0);
    EXPECT_FALSE(shown(menu->buyButton));  // owned
    op("carSelectionOptions", 3);
    EXPECT_EQ(vehicleOnShow(), 1);
    EXPECT_EQ(menu->vehicleNameText->text, "Bike 1");

    // Back to the list and in again: the screen still describes the vehicle on show.
    op("carSelectionOptions", 0);
    EXPECT_EQ(menu->currentState, MainMenuState::LevelSelectionScreen);
    // Entering again keeps the vehicle counter, so the texts must describe vehicle 1 and not go
    // back to the first one.
    op("levelScreenOption", 1);
    EXPECT_EQ(vehicleOnShow(), 1);
    EXPECT_EQ(menu->vehicleNameText->text, "Bike 1");
    EXPECT_EQ(menu->vehiclePricePlaceHolder->text, "1000");
}

TEST_F(MenuVehicleTest, ExactCashBuysAndOneUnitLessShowsTheCashMessage) {
    openVehicles();
    op("carSelectionOptions", 3);
    op("carSelectionOptions", 3);  // vehicle 2, price 2000
    // One below the price of 2000. The refusal must leave both the cash and the ownership key as
    // they were.
    prefs().setInt(PrefKeys::kCash, 1999);
    LogCapture log;
    op("carSelectionOptions", 4);
    EXPECT_FALSE(prefs().hasKey(PrefKeys::vehicle(2)));
    EXPECT_EQ(key(PrefKeys::kCash), 1999);
    EXPECT_TRUE(shown(menu->displayMessageText));
    EXPECT_EQ(messageText->text, "Not enough cash");
    // The message closes after 1.5 s, so 1.6 s is just past it.
    run(1.6f);
    EXPECT_FALSE(shown(menu->displayMessageText));

    prefs().setInt(PrefKeys::kCash, 2000);
    // Cash equal to the price is enough, which leaves exactly 0.
    op("carSelectionOptions", 4);
    EXPECT_EQ(key(PrefKeys::vehicle(2)), 1);
    EXPECT_EQ(key(PrefKeys::kCash), 0);
    EXPECT_FALSE(shown(menu->buyButton));
    EXPECT_EQ(menu->cashPlaceHolder->text, "0");
    EXPECT_FALSE(shown(menu->displayMessageText));
    // Covers both attempts: neither the refused purchase nor the successful one may log anything.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MenuVehicleTest, APurchaseReachesTheStoreFileInItsFrame) {
    openVehicles();
    op("carSelectionOptions", 3);
    op("carSelectionOptions", 4);  // vehicle 1, price 1000, cash 1000
    // One frame after the purchase nothing may be left unsaved, so closing the app after that
    // loses neither the vehicle nor the payment.
    frame();
    EXPECT_FALSE(prefs().hasPendingChanges());
    EXPECT_EQ(key(PrefKeys::vehicle(1)), 1);
    EXPECT_EQ(key(PrefKeys::kCash), 0);
}

TEST_F(MenuVehicleTest, APriceThatIsNotADecimalIntegerIsReportedAndNotForSale) {
    build([](MainMenuScript& m) {
        m.vehiclePrices[1] = "1,000";
        m.vehiclePrices[2] = "-500";
        m.vehiclePrices[3] = "";
    });
    // Created before the menu starts, because the prices are checked and reported while it starts.
    LogCapture log;
    openVehicles();
    int errors = 0;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error && line.text.find("vehiclePrices[") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 3);
    // The first report has to name the object, so that the bad setting can be found in the scene.
    EXPECT_NE(log.lines().front().text.find("\"MainMenu\""), std::string::npos) << log.lines().front().text;

    // Enough cash to rule out a shortage as the reason for the refusals below.
    prefs().setInt(PrefKeys::kCash, 5000);
    for (int k = 1; k <= 3; ++k) {
        op("carSelectionOptions", 3);
        EXPECT_FALSE(shown(menu->buyButton)) << k;
        op("carSelectionOptions", 4);
        EXPECT_FALSE(prefs().hasKey(PrefKeys::vehicle(k))) << k;
    }
    EXPECT_EQ(key(PrefKeys::kCash), 5000);
}

TEST_F(MenuVehicleTest, ListsOfTheWrongLengthAreReportedAndBrowsingStaysInBounds) {
    // Both lists end up shorter than the eight vehicles, and by different amounts, so each needs
    // its own report and neither length may be used as the other's limit.
    build([](MainMenuScript& m) {
        m.vehicleNames.resize(3);
        m.vehiclePrices.resize(2);
    });
    LogCapture log;
    openVehicles();
    EXPECT_GE(log.lines().size(), 2u);
    op("carSelectionOptions", 2);  // vehicle 7 has no name and no price
    EXPECT_EQ(menu->vehicleCounter, 7);
    EXPECT_FALSE(shown(menu->buyButton));
    // Buying without a price must do nothing, not even record the vehicle.
    op("carSelectionOptions", 4);
    EXPECT_FALSE(prefs().hasKey(PrefKeys::vehicle(7)));
}

TEST_F(MenuVehicleTest, LockPanelShowsOnlyForAnUnreleasedVehicle) {
    openVehicles();
    // Collects the visibility of the seven panels in order, so one comparison checks the expected
    // panel and the absence of the others.
    const auto panelsShown = [&] {
        std::vector<bool> s;
        for (auto* p :
             {&menu->panel1, &menu->panel2, &menu->panel3, &menu->panel4, &menu->panel5, &menu->panel6, &menu->panel7})
            s.push_back(shown(*p));
        return s;
    };
    const std::vector<bool> none(7, false);
    EXPECT_EQ(panelsShown(), none);
    // Three steps lead to vehicle 3, which belongs to panel3, the third entry. Vehicle 0 has no
    // panel.
    for (int i = 0; i < 3; ++i) op("carSelectionOptions", 3);
    frame();
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true, false, false, false, false}));
    // The release flag is read again each frame, so the panel goes without leaving the vehicle.
    prefs().setInt(PrefKeys::kBike3, 1);
    frame();
    EXPECT_EQ(panelsShown(), none);

    op("messageshowforbike5");
    EXPECT_EQ(messageText->text, "Locked 5");
    run(1.0f);
    op("messageshowforbike6");  // replaces the text; the first close still comes at 1.5 s
    EXPECT_EQ(messageText->text, "Locked 6");
    // Now 1.6 s after the first message. Had the second message restarted the delay, it would
    // close at 2.5 s and still be showing here.
    run(0.6f);
    EXPECT_FALSE(shown(menu->displayMessageText));
}

TEST_F(MenuVehicleTest, GoWithAnUnownedVehicleAsksToBuyItFirst) {
    openVehicles();
    op("carSelectionOptions", 3);
    // Vehicle 1 is not owned, so Go shows the message and stays on the vehicle screen.
    op("carSelectionOptions", 1);
    EXPECT_EQ(menu->currentState, MainMenuState::VehicleSelectionScreen);
    EXPECT_EQ(messageText->text, "Buy this vehicle first");
    LogCapture log;
    op("carSelectionOptions", 9);
    EXPECT_TRUE(log.contains("Invalid argument in Level Selection Screen Dialogue"));
}

// Reuses the navigation helper of the vehicle tests; deriving from a fixture does not run that
// fixture's tests again.
class MenuLaunchTest : public MenuVehicleTest {};

TEST_F(MenuLaunchTest, HintSequenceRunsOnItsDelaysAndThenTheLevelLaunches) {
    openVehicles();
    op("carSelectionOptions", 1);
    // Start of the measurement; the times below count from the moment Go was accepted.
    const double confirmed = w.time();
    EXPECT_EQ(menu->currentState, MainMenuState::LoadingScreen);
    frame();
    EXPECT_EQ(screens(), kLoading);
    // Game time at which each hint first shows, and when the launch writes its hand-off.
    std::vector<double> seen(5, -1);
    const Weak<GameObject> hints[] = {menu->text1, menu->text2, menu->text3, menu->text4};
    for (int f = 0; f < 60 * 10; ++f) {
        frame();
        for (int h = 0; h < 4; ++h)
            if (seen[h] < 0 && shown(hints[h])) {
                // Records only the first frame on which a hint is visible; -1 means not seen yet.
                // The other hints are checked at that same moment, so each must replace the one
                // before.
                seen[h] = w.time() - confirmed;
                for (int other = 0; other < 4; ++other)
                    EXPECT_EQ(shown(hints[other]), other == h) << "hint " << h + 1 << " shown alone";
            }
        // This key is absent until the launch writes it, so its first appearance marks the end of
        // the sequence.
        if (seen[4] < 0 && prefs().hasKey(PrefKeys::kSelectedVehicle)) seen[4] = w.time() - confirmed;
    }
    // wait1 = 1, wait2 = 2, wait3 = 1.5, wait4 = 0.5, then 3 s and 0.5 s; each step may land
    // up to a frame late.
    const double expected[] = {1.0, 3.0, 4.5, 5.0, 8.5};
    // The expected times are running sums of the delays: 1, then 1 + 2 = 3, 4.5, 5 and finally 5 +
    // 3.5 = 8.5. No step may come early, apart from a tiny rounding margin, while lateness can add
    // up over the steps, hence the 5.5 frames.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(seen[i], expected[i] - 1e-4) << i;
        EXPECT_NEAR(seen[i], expected[i], 5.5 * kFrame) << i;
    }
    EXPECT_EQ(key(PrefKeys::kSelectedVehicle), 0);
}

TEST_F(MenuLaunchTest, FreeRoamStaysChosenAfterBackingOutAndIsClearedByTheLaunch) {
    openVehicles();
    // Vehicle 3 must be owned, or Go would ask to buy it and never launch.
    prefs().setInt(PrefKeys::vehicle(3), 1);
    op("carSelectionOptions", 0);
    op("levelScreenOption", 4);
    EXPECT_TRUE(menu->freeroam);
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 6);
    op("carSelectionOptions", 0);
    op("levelScreenOption", 1);  // a career level after all
    EXPECT_EQ(key(PrefKeys::kLoadLevel), 1);
    // Confirming a career level replaces the stored level but does not clear the free-roam flag,
    // which is why the launch below ignores level 1.
    EXPECT_TRUE(menu->freeroam);
    for (int i = 0; i < 3; ++i) op("carSelectionOptions", 3);
    op("carSelectionOptions", 1);
    op("carSelectionOptions", 1);  // a second tap does not start a second sequence
    // The sequence takes 8.5 s in all; the extra 0.1 s allows for steps that land a frame late.
    run(1.0f + 2.0f + 1.5f + 0.5f + 3.5f + 0.1f);
    EXPECT_EQ(key(PrefKeys::kSelectedVehicle), 3);
    EXPECT_FALSE(menu->freeroam);
    ASSERT_NE(menu->loadingProgress, nullptr);
    EXPECT_EQ(menu->loadingProgress->buildIndex(), 19);  // free roam, not the confirmed level
}

TEST_F(MenuLaunchTest, GarageButtonShowsTheVehiclesUntilTheNextScreenUpdate) {
    start();
    op("playScreenOptions", 1);
    op("modeSelectionScreenOptions", 2);
    // Switches the canvas without changing the state, so the next frame puts the level list back
    // according to the state.
    op("gurageselection");
    EXPECT_TRUE(shown(menu->vehicleSelectionCanvas));
    EXPECT_EQ(menu->currentState, MainMenuState::LevelSelectionScreen);
    frame();
    EXPECT_EQ(screens(), kLevelList);
}

}  // namespace
}  // namespace pw::test
