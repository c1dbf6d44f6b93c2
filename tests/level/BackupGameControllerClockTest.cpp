// The truck levels' controller: the fixed level clock table, the clock text and the time bonus
// a clear pays.
#include <gtest/gtest.h>

#include "level/BackupGameControllerScript.h"

namespace pw::test {
namespace {

using B = BackupGameControllerScript;

// Checks the controller's plain arithmetic without building a world: static calls turn a scene and
// a mode into a clock length, the seconds left into text, and the seconds left into pay. The scene
// lookups run as one parameterised test, and the rest are plain tests. Nothing is shared between
// cases, so they can run in any order.
struct ClockCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    int32_t scene, mode;
    // Empty stands for a scene outside the table. Comparing optionals checks presence as well as
    // value, so a clock of zero seconds would not pass for a missing one.
    std::optional<float> seconds;
};

class BackupClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(BackupClock, LooksTheSceneUpInTheFixedTable) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(B::levelClock(c.scene, c.mode), c.seconds);
}

// A pro scene (mode 1) reads entry scene + 15: scene 3 reads entry 18, 240 s, and scene 15 reads
// entry 30, the last. Scene 16 would need entry 31, so it gets nothing.
INSTANTIATE_TEST_SUITE_P(Scenes, BackupClock,
                         ::testing::Values(ClockCase{"Career1", 1, 0, 300.0f}, ClockCase{"Career5", 5, 0, 340.0f},
                                           ClockCase{"Career6", 6, 0, 200.0f}, ClockCase{"Career12", 12, 0, 300.0f},
                                           ClockCase{"Career13", 13, 0, 300.0f}, ClockCase{"Career15", 15, 0, 300.0f},
                                           ClockCase{"Pro3UsesEntry18", 3, 1, 240.0f},
                                           ClockCase{"Pro5UsesEntry20", 5, 1, 260.0f},
                                           ClockCase{"Pro6UsesEntry21", 6, 1, 140.0f},
                                           ClockCase{"Pro12UsesEntry27", 12, 1, 300.0f},
                                           ClockCase{"Pro15UsesTheLastEntry", 15, 1, 300.0f},
                                           ClockCase{"FreeModeIsTwentyMinutes", 40, 2, 1200.0f},
                                           ClockCase{"Career16IsOutsideTheTable", 31, 0, std::nullopt},
                                           ClockCase{"Pro16IsOutsideTheTable", 16, 1, std::nullopt},
                                           ClockCase{"NegativeSceneIsOutside", -1, 0, std::nullopt},
                                           ClockCase{"UnknownModeReadsAsCareer", 7, 5, 280.0f}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST(BackupClockTable, HoldsThirtyOneEntriesCareerThenPro) {
    EXPECT_EQ(B::gameTimer.size(), 31u);
    // Entries 16 and 17 are what pro scenes 1 and 2 read, which pins where the pro part begins.
    EXPECT_EQ(B::gameTimer[16], 180);
    EXPECT_EQ(B::gameTimer[17], 120);
    EXPECT_EQ(B::gameTimer[30], 300);
}

TEST(BackupClockText, MinutesAndSecondsTwoDigitsEach) {
    struct Case {
        float left;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.9 stays at 00:59. Minutes run on past two digits instead
    // of turning into hours: 6000 / 60 gives 100:00.
    const Case cases[] = {{200, "03:20"},   {199, "03:19"}, {1, "00:01"},    {0, "00:00"},
                          {59.9f, "00:59"}, {60, "01:00"},  {1200, "20:00"}, {6000, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(B::clockText(c.left), c.text) << c.left;
}

TEST(BackupTimeBonus, TenPointsASecondRoundedDownAndPaidWithTheLevel) {
    // The cut comes after the multiplication: 12.39 gives 123.9 and then 123, not 120.
    EXPECT_EQ(B::timeBonus(75), 750);
    EXPECT_EQ(B::timeBonus(0.05f), 0);
    EXPECT_EQ(B::timeBonus(12.39f), 123);
    EXPECT_EQ(B::timeBonus(0), 0);
    // Scene 4 cleared with 75 s left: 400 + 750 + 100.
    EXPECT_EQ(B::clearPay(4, B::timeBonus(75)), 1250);
    // The first term is the scene times 100, so scene 13 starts from 1300.
    EXPECT_EQ(B::clearPay(13, B::timeBonus(1)), 1300 + 10 + 100);
}

}  // namespace
}  // namespace pw::test
