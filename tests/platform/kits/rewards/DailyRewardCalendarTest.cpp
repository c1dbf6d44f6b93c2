/*
 * These tests drive the daily reward calendar with a fake day number, and the panel that shows it.
 * A claim pays the next day in the list, at most once per day number, and announces it through
 * onClaimPrize. The calendar is one instance per world and keeps its progress in the world's
 * prefs. The panel hands its own amounts and units to that calendar when it wakes, then keeps its
 * button and text in line with whether a claim is due.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/rewards/DailyRewardCalendar.h"
#include "platform/kits/rewards/DailyRewardPanel.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"

namespace pw {
namespace {

class RewardsKitCalendarTest : public ::testing::Test {
protected:
    RewardsKitCalendarTest() {
        calendar.setRewards({{100, "Cash"}, {200, "Cash"}, {500, "Gems"}});
        // The clock reads the day field at each call, so a test moves time on just by changing
        // that field.
        calendar.setClock([this] { return day; });
        calendar.onClaimPrize.subscribe([this](int32_t d) { claimed.push_back(d); });
    }
    World w;
    DailyRewardCalendar& calendar = DailyRewardCalendar::instance(w);
    int32_t day = 20000;
    std::vector<int32_t> claimed;
};

TEST_F(RewardsKitCalendarTest, OneClaimPerCalendarDayWalkingTheDaysAndStartingOver) {
    EXPECT_EQ(&calendar, &DailyRewardCalendar::instance(w));
    EXPECT_EQ(calendar.claim(), 1);
    EXPECT_FALSE(calendar.canClaim());
    EXPECT_EQ(calendar.claim(), std::nullopt);  // the same day again
    // Four more days after the first claim walk through 2 and 3, then wrap to 1 and 2, as there
    // are three rewards.
    for (int i = 0; i < 4; ++i) {
        ++day;
        calendar.claim();
    }
    EXPECT_EQ(claimed, (std::vector<int32_t>{1, 2, 3, 1, 2}));
}

TEST_F(RewardsKitCalendarTest, AClockSetBackOpensNoSecondClaim) {
    calendar.claim();
    // The claim was made on day 20000. At 19997 it still blocks, and adding 4 gives 20001, the
    // first day past it.
    day -= 3;
    EXPECT_FALSE(calendar.canClaim());
    day += 4;
    EXPECT_TRUE(calendar.canClaim());
}

TEST_F(RewardsKitCalendarTest, RewardLookupGivesAmountAndUnitAndNothingOutsideTheCalendar) {
    EXPECT_EQ(calendar.getReward(3), (DailyReward{500, "Gems"}));
    // Days count from 1, so with three rewards both 0 and 4 lie outside and give an empty reward.
    EXPECT_EQ(calendar.getReward(0), DailyReward{});
    EXPECT_EQ(calendar.getReward(4), DailyReward{});
    calendar.setRewards({});
    EXPECT_FALSE(calendar.canClaim());
    EXPECT_EQ(calendar.claim(), std::nullopt);
    EXPECT_TRUE(claimed.empty());
}

TEST_F(RewardsKitCalendarTest, TheClaimIsStoredBeforeHandlersHearIt) {
    bool storedFirst = false;
    // The handler asks the calendar during the event itself. Were the claim stored afterwards,
    // canClaim would still be true here and a handler could claim again.
    calendar.onClaimPrize.subscribe([&](int32_t) { storedFirst = !calendar.canClaim(); });
    calendar.claim();
    EXPECT_TRUE(storedFirst);
}

TEST(RewardsKitCalendarStore, AClaimSurvivesARestart) {
    // The process id keeps test runs going on side by side out of each other's directory, and
    // anything left there by an earlier run is removed first.
    const auto dir = std::filesystem::temp_directory_path() / ("pw_calendar_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.sqlite";
    // Each pass opens the same file with a new World, which ends with the pass. The second claims
    // on day 101 and must get reward 2; had the first claim been lost, it would get 1 again.
    for (int run = 0; run < 2; ++run) {
        World w;
        w.setPrefs(PrefStore::open(file));
        DailyRewardCalendar& c = DailyRewardCalendar::instance(w);
        c.setRewards({{10, "Cash"}, {20, "Cash"}});
        c.setClock([run] { return 100 + run; });
        EXPECT_EQ(c.claim(), run + 1);
        if (run == 0) w.step(1 / 60.f);  // the end of the frame commits
    }
    std::filesystem::remove_all(dir);
}

class RewardsKitPanelTest : public ::testing::Test {
protected:
    World w;
    GameObject& button = w.createObject("ClaimButton");
    Text& text = w.createObject("DayText").addComponent<Text>();
    DailyRewardCalendar& calendar = DailyRewardCalendar::instance(w);

    // The panel is activated only after its fields are set, because it passes the amounts and
    // units on as it wakes. The calendar therefore has its rewards as soon as this returns.
    DailyRewardPanel& make(std::vector<int32_t> amounts, std::vector<std::string> units) {
        calendar.setClock([] { return 5; });
        GameObject& o = w.createUnbuilt("DailyRewardPanel");
        auto& p = o.addComponent<DailyRewardPanel>();
        p.amounts = std::move(amounts);
        p.units = std::move(units);
        p.claimButton = &button;
        p.dayText = &text;
        w.activateTree(o);
        return p;
    }
};

TEST_F(RewardsKitPanelTest, GivesTheCalendarItsDaysAndShowsTheClaimWhileDue) {
    auto& panel = make({100, 250}, {"Cash", "Cash"});
    EXPECT_EQ(calendar.getReward(2), (DailyReward{250, "Cash"}));
    // A frame has to run before the button and text are read, both here and after the claim.
    w.step(1 / 60.f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(text.text, "Day 1: 100 Cash");
    panel.Claim();
    w.step(1 / 60.f);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(text.text, "Come back tomorrow");
}

TEST_F(RewardsKitPanelTest, BadContentIsReportedAndNeverTakesMoneyAway) {
    // The capture must be in place before make, since the panel reports its content while waking.
    LogCapture log;
    make({100, -50, 300}, {"Cash"});
    EXPECT_TRUE(
        log.contains("DailyRewardPanel on \"DailyRewardPanel\": units has 1 entries for 3 amounts; days "
                     "without a unit get none"));
    EXPECT_TRUE(
        log.contains("DailyRewardPanel on \"DailyRewardPanel\": amounts[1] is -50; a day pays 0 or more, so "
                     "it pays 0"));
    // One bad entry does not drop the rest: day 2 pays 0 instead of -50, and day 3 keeps its 300
    // without a unit.
    EXPECT_EQ(calendar.getReward(2), (DailyReward{0, ""}));
    EXPECT_EQ(calendar.getReward(3), (DailyReward{300, ""}));
}

}  // namespace
}  // namespace pw
