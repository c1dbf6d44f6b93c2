// The key registry, the first-run values and the level-progress raise, on real store files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu/PrefKeys.h"
#include "platform/prefs/PrefStore.h"

namespace pw::test {
namespace {

using Values = std::map<std::string, int32_t, std::less<>>;

TEST(PrefKeys, VehicleKeyIsPrefixAndPlainDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Vehicle0"}, {7, "Vehicle7"}, {12, "Vehicle12"}, {100, "Vehicle100"}};
    for (const auto& [k, key] : cases) EXPECT_EQ(PrefKeys::vehicle(k), key) << k;
}

TEST(PrefKeys, FirstRunOnFreshStoreWritesStartingValuesOnly) {
    auto prefs = PrefStore::openTemporary();
    PrefKeys::initialiseFirstRun(*prefs);
    const Values expected{{"Cash", 1000}, {"LevelsClearedAmature", 1}, {"LevelsClearedPro", 5},
                          {"Music", 0},   {"SecondTime", 1},           {"Sound", 0},
                          {"Vehicle0", 1}};
    EXPECT_EQ(prefs->values(), expected);
}

TEST(PrefKeys, FirstRunSurvivesRestartOfTheApp) {
    // The temporary store's folder holds the restarted app's store (one game at a time).
    auto folder = PrefStore::openTemporary();
    const auto path = folder->path().parent_path() / "restarted.sqlite";
    {
        auto prefs = PrefStore::open(path);
        PrefKeys::initialiseFirstRun(*prefs);
        ASSERT_TRUE(prefs->commit());
    }
    auto reopened = PrefStore::open(path);
    EXPECT_EQ(reopened->getInt("Cash"), 1000);
    EXPECT_TRUE(reopened->hasKey("SecondTime"));
}

TEST(PrefKeys, FirstRunKeepsWhatAnOlderInstallLeft) {
    struct Case {
        const char* what;
        Values before;
        Values after;
    };
    const Case cases[] = {
        {"cash only",
         {{"Cash", 250}},
         {{"Cash", 250},
          {"LevelsClearedAmature", 1},
          {"LevelsClearedPro", 5},
          {"Music", 0},
          {"SecondTime", 1},
          {"Sound", 0},
          {"Vehicle0", 1}}},
        {"progress without pro counter",
         {{"LevelsClearedAmature", 9}},
         {{"Cash", 1000}, {"LevelsClearedAmature", 9}, {"Music", 0}, {"SecondTime", 1}, {"Sound", 0}, {"Vehicle0", 1}}},
        {"settings are reset by the first run",
         {{"Music", 1}, {"Sound", 1}, {"Cash", 0}},
         {{"Cash", 0},
          {"LevelsClearedAmature", 1},
          {"LevelsClearedPro", 5},
          {"Music", 0},
          {"SecondTime", 1},
          {"Sound", 0},
          {"Vehicle0", 1}}},
        {"already ran: nothing written, even with keys missing",
         {{"SecondTime", 1}, {"Music", 1}},
         {{"SecondTime", 1}, {"Music", 1}}},
        {"a second-time flag of any value counts", {{"SecondTime", 0}}, {{"SecondTime", 0}}},
    };
    for (const Case& c : cases) {
        auto prefs = PrefStore::openTemporary();
        for (const auto& [k, v] : c.before) prefs->setInt(k, v);
        PrefKeys::initialiseFirstRun(*prefs);
        EXPECT_EQ(prefs->values(), c.after) << c.what;
    }
}

TEST(PrefKeys, FirstRunTwiceChangesNothing) {
    auto prefs = PrefStore::openTemporary();
    PrefKeys::initialiseFirstRun(*prefs);
    prefs->setInt("Cash", 42);
    prefs->setInt("Music", 1);
    const Values after = prefs->values();
    PrefKeys::initialiseFirstRun(*prefs);
    EXPECT_EQ(prefs->values(), after);
}

TEST(PrefKeys, LevelProgressRaise) {
    struct Case {
        int32_t scene;
        std::optional<int32_t> before;  // nullopt: absent
        std::optional<int32_t> cap;
        int32_t after;
    };
    const Case cases[] = {
        {3, 2, 24, 4},
        {3, 3, 24, 4},
        {3, 4, 24, 4},
        {3, 7, 24, 7},
        {1, 4, 24, 4},
        {23, 5, 24, 24},
        {24, 24, 24, 24},
        {21, 22, 24, 22},
        {21, 3, 24, 22},
        {2, std::nullopt, 24, 3},
        // The cap applies to whatever the counter holds, raised or not.
        {3, 30, 24, 24},
        // The alternate controller raises without a cap.
        {24, 24, std::nullopt, 25},
        {30, 1, std::nullopt, 31},
    };
    for (const Case& c : cases) {
        auto prefs = PrefStore::openTemporary();
        if (c.before) prefs->setInt("LevelsClearedAmature", *c.before);
        PrefKeys::raiseLevelProgress(*prefs, PrefKeys::kLevelsClearedAmature, c.scene, c.cap);
        EXPECT_EQ(prefs->getInt("LevelsClearedAmature"), c.after)
            << "scene " << c.scene << " from " << c.before.value_or(-1);
    }
}

TEST(PrefKeys, RaiseTouchesOnlyItsOwnCounter) {
    auto prefs = PrefStore::openTemporary();
    prefs->setInt("LevelsClearedAmature", 2);
    prefs->setInt("LevelsClearedPro", 5);
    PrefKeys::raiseLevelProgress(*prefs, PrefKeys::kLevelsClearedPro, 21, std::nullopt);
    EXPECT_EQ(prefs->getInt("LevelsClearedPro"), 22);
    EXPECT_EQ(prefs->getInt("LevelsClearedAmature"), 2);
}

}  // namespace
}  // namespace pw::test
