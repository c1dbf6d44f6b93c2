/*
 * Checks how rewards reach the player's cash, along with the small panels and components around
 * them. Payouts run through the preference store: a flag or a calendar claim triggers the payment,
 * the stored cash changes, and the tests read it back. The component tests build a world, attach
 * the component, then step frames by hand, so timing and key presses are exact. Several build the
 * object unactivated or set values before the first step, because the component reads them when it
 * starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "menu/CustomNotifications.h"
#include "menu/MenuRewards.h"
#include "menu/PrefKeys.h"
#include "menu/fakeScrollBar.h"
#include "menu/ofthepanelscript.h"
#include "menu/rewardShow.h"
#include "menu/screns.h"
#include "menu/scripttt.h"
#include "platform/app/AppServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/notifications/LocalNotifications.h"
#include "platform/kits/rewards/DailyRewardCalendar.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace pw {
namespace {

constexpr float kFrame = 1 / 60.f;

TEST(MenuRewardsPayout, AFinishedVideoPaysOnceAndShowsTheNewCash) {
    struct Case {
        int32_t flag, cash;
        int32_t cashAfter, flagAfter;
        bool paid;
    };
    const int32_t top = std::numeric_limits<int32_t>::max();
    // A video pays 1000, and just for flag 1: 250 becomes 1250 and the flag drops to 0. Flags 0
    // and 2 pay nothing and are left as they were. Near the top of the range the sum stops at the
    // maximum instead of overflowing, so the last row gains 10.
    for (const Case& c : {Case{1, 250, 1250, 0, true}, Case{0, 250, 250, 0, false}, Case{2, 250, 250, 2, false},
                          Case{1, top - 10, top, 0, true}}) {
        World w;
        Text& cashText = w.createObject("Cash").addComponent<Text>();
        PrefStore& prefs = w.prefs();
        prefs.setInt(PrefKeys::kRewardVideoFinished, c.flag);
        prefs.setInt(PrefKeys::kCash, c.cash);
        EXPECT_EQ(MenuRewards::payRewardVideo(prefs, &cashText), c.paid);
        EXPECT_EQ(prefs.getInt(PrefKeys::kCash), c.cashAfter) << c.flag << " " << c.cash;
        EXPECT_EQ(prefs.getInt(PrefKeys::kRewardVideoFinished), c.flagAfter);
        // Without a payment the text is not touched and keeps its initial empty string.
        EXPECT_EQ(cashText.text, c.paid ? std::to_string(c.cashAfter) : "");
        // The call stands before the &&, so a second payment is tried in each case.
        EXPECT_FALSE(MenuRewards::payRewardVideo(prefs, &cashText) && c.paid);  // never twice
    }
}

TEST(MenuRewardsPayout, TheRewardButtonsAndTheWayBackFromTheEarnCashScreen) {
    World w;
    MenuRewards::requestRewardVideo(w.prefs());
    EXPECT_EQ(w.prefs().getInt(PrefKeys::kRewardAd), 1);

    GameObject& reward = w.createObject("rewardcanvas");
    MenuRewards::showRewardPanel(&reward, false);
    EXPECT_FALSE(reward.activeSelf());
    MenuRewards::showRewardPanel(&reward, true);
    EXPECT_TRUE(reward.activeSelf());

    GameObject& earn = w.createObject("adCashCanvas");
    GameObject& vehicles = w.createObject("vehicleSelectionCanvas");
    vehicles.setActive(false);
    EXPECT_EQ(MenuRewards::leaveEarnCash(&earn, &vehicles), MainMenuState::VehicleSelectionScreen);
    EXPECT_FALSE(earn.activeSelf());
    EXPECT_TRUE(vehicles.activeSelf());
    // Missing canvases are tolerated, and the returned state is the same.
    EXPECT_EQ(MenuRewards::leaveEarnCash(nullptr, nullptr), MainMenuState::VehicleSelectionScreen);
}

class MenuRewardsDailyTest : public ::testing::Test {
protected:
    // A fixed clock keeps the calendar independent of the real date. With 50 in cash and a first
    // reward of 300, one claim must give 350.
    MenuRewardsDailyTest() {
        calendar.setRewards({{300, "Cash"}, {700, "Cash"}});
        calendar.setClock([] { return 1000; });
        w.prefs().setInt(PrefKeys::kCash, 50);
    }
    // Members are initialized in this order, and the calendar and the component both need the
    // world, so it has to come first.
    World w;
    DailyRewardCalendar& calendar = DailyRewardCalendar::instance(w);
    scripttt& daily = w.createObject("DailyReward").addComponent<scripttt>();
};

TEST_F(MenuRewardsDailyTest, AClaimAfterTheComponentWasDisabledAndEnabledPaysOnce) {
    w.step(kFrame);
    // Switches the component off and on in both possible ways, by itself and through its object. A
    // subscription added twice would pay 300 twice and leave 650.
    daily.setEnabled(false);
    daily.setEnabled(true);
    daily.gameObject().setActive(false);
    daily.gameObject().setActive(true);
    // Capture starts after the toggling, so the list below holds what the claim itself logs.
    LogCapture log;
    ASSERT_EQ(calendar.claim(), 1);
    EXPECT_EQ(w.prefs().getInt(PrefKeys::kCash), 350);
    std::vector<std::string> lines;
    for (const LogLine& l : log.lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Cash", "300", "Prize claimed !!!", "350"}));
    // The claim is saved at once, not at the end of the frame.
    EXPECT_FALSE(w.prefs().hasPendingChanges());
}

TEST_F(MenuRewardsDailyTest, ADisabledComponentPaysNothing) {
    daily.setEnabled(false);
    calendar.claim();
    EXPECT_EQ(w.prefs().getInt(PrefKeys::kCash), 50);
    w.destroy(daily.gameObject());
    w.step(kFrame);
    // A handler left behind would let a later claim call into a destroyed component.
    EXPECT_EQ(calendar.onClaimPrize.size(), 0u);
}

TEST(MenuRewardsNotifications, EachStartSendsTheSameRepeatingNotification) {
    World w;
    // Two starts send twice but leave one schedule entry, so a repeated start replaces the
    // notification instead of stacking another.
    for (int i = 0; i < 2; ++i) {
        auto& n = w.createObject("Notifications").addComponent<CustomNotifications>();
        n.delay = 3600;
        n.timeOut = 86400;
        n.title = "Your bike is waiting";
        n.longMessage = "Come back and ride";
        w.step(kFrame);
    }
    const LocalNotifications& service = LocalNotifications::instance(w);
    ASSERT_EQ(service.scheduled().size(), 1u);
    EXPECT_EQ(service.sent().size(), 2u);
    // Looked up by key 1, not by position; there is just one entry.
    const RepeatingNotification& r = service.scheduled().at(1);
    EXPECT_EQ(r.delaySeconds, 3600);
    EXPECT_EQ(r.repeatSeconds, 86400);
    EXPECT_EQ(r.title, "Your bike is waiting");
    EXPECT_EQ(r.message, "Come back and ride");
    EXPECT_EQ(r.color, (NotificationColor{255, 68, 68, 255}));
    EXPECT_TRUE(r.sound);
    EXPECT_FALSE(r.vibrate);
    EXPECT_TRUE(r.lights);
    EXPECT_EQ(r.bigIcon, "notify_icon_big");
    // The first firing comes after the delay, the second one repeat later: 3600 + 86400 = 90000.
    EXPECT_EQ(LocalNotifications::fireTimes(r, 2), (std::vector<int64_t>{3600, 90000}));
}

TEST(MenuRewardsPanels, TheSelfHidingPanelWaitsFourSecondsOfGameTime) {
    World w;
    GameObject& panel = w.createObject("Panel");
    panel.addComponent<ofthepanelscript>();
    for (int i = 0; i < 20; ++i) w.step(0.19f);  // 3.8 s
    EXPECT_TRUE(panel.activeSelf());
    // Ten seconds pass with time stopped and must not count towards the four.
    w.setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) w.step(0.5f);
    EXPECT_TRUE(panel.activeSelf());
    w.setTimeScale(1.0f);
    // 3.8 s plus 0.25 s is 4.05 s, just past the limit.
    w.step(0.25f);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(MenuRewardsPanels, TheScrollbarHandleIsATwentiethOfTheTrack) {
    World w;
    GameObject& o = w.createUnbuilt("Scroll");
    // Starts from a different size, so the 0.05 below must come from the component.
    o.addComponent<Scrollbar>().size = 0.7f;
    o.addComponent<fakeScrollBar>();
    w.activateTree(o);
    EXPECT_FLOAT_EQ(o.getComponent<Scrollbar>()->size, 0.05f);
    w.createObject("NoScrollbar").addComponent<fakeScrollBar>();  // nothing to size, nothing breaks
}

TEST(MenuRewardsPanels, RewardShowShowsAndHidesItsPanelFromButtons) {
    World w;
    GameObject& canvas = w.createObject("rewardCanvas");
    auto& s = w.createObject("RewardButton").addComponent<rewardShow>();
    s.rewardCanvas = &canvas;
    const TypeInfo* type = Registry::instance().find("rewardShow");
    ASSERT_NE(type, nullptr);
    type->operation("hide")->call(s, 0);
    EXPECT_FALSE(canvas.activeSelf());
    type->operation("show")->call(s, 0);
    EXPECT_TRUE(canvas.activeSelf());
    GameObject& other = w.createObject("Other");
    // The overload with an argument hides the object it is given and leaves the component's own
    // canvas alone.
    s.hide(other);
    EXPECT_FALSE(other.activeSelf());
    EXPECT_TRUE(canvas.activeSelf());
}

TEST(MenuRewardsPanels, TheScreenshotKeyWritesOneFixedFileIntoTheUserDataFolder) {
    World w;
    const auto folder = std::filesystem::temp_directory_path() / "pw_screns_test";
    // Set before the key press, because the expected path is built from this folder.
    w.app().setDataFolder(folder);
    w.createObject("Screens").addComponent<screns>();
    w.step(kFrame);
    w.input().setKey(Key::C, true);
    w.step(kFrame);
    w.step(kFrame);  // held: no second picture
    // Letting the key go must not take a picture either.
    w.input().setKey(Key::C, false);
    w.step(kFrame);
    ASSERT_EQ(w.app().screenshots().size(), 1u);
    const auto& shot = w.app().screenshots()[0];
    EXPECT_EQ(shot.file, "Screenshot.png");
    EXPECT_EQ(shot.scale, 4);
    EXPECT_EQ(shot.path, folder / "Screenshot.png");
}

}  // namespace
}  // namespace pw
