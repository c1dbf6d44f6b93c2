// The small menu and loading-screen components: hint locks, unlock markers, the turntable,
// the entry overlay, the animated picture, normal speed; and the price and link helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestNames.h"
#include "menu/LoadingScreen.h"
#include "menu/Lockenable.h"
#include "menu/PrefKeys.h"
#include "menu/RotateVehicle.h"
#include "menu/StoreLinks.h"
#include "menu/TestScript.h"
#include "menu/TextEnable.h"
#include "menu/VehiclePrice.h"
#include "menu/forlevel10.h"
#include "menu/forlevel11.h"
#include "menu/forlevel3script.h"
#include "menu/forlevel6.h"
#include "menu/forlevel7.h"
#include "menu/forlevel9.h"
#include "menu/forloadingscreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/Registry.h"

namespace pw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The small slack keeps float rounding from adding a frame when the time is a whole number of
// frames. For 0.9 s the world steps 54 times, because 54/60 is no longer below 0.8999. Other times
// are rounded up to the next frame.
void run(World& w, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) w.step(kFrame);
}

// ---- TextEnable / Lockenable

struct HintLockCase {
    const char* type;
    int32_t levelsOpen;
    // Expected active state of the overlay object itself once it has been activated.
    bool stays;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct.
void PrintTo(const HintLockCase& c, std::ostream* os) {
    *os << c.type << " with " << c.levelsOpen << " open";
}

class MenuHintLockTest : public ::testing::TestWithParam<HintLockCase> {};

TEST_P(MenuHintLockTest, OverlayWakesOnlyWhileTooFewLevelsAreOpen) {
    World w;
    // The count is stored before the object is activated, so it is already in place when the
    // component first reads it.
    w.prefs().setInt(PrefKeys::kLevelsClearedAmature, GetParam().levelsOpen);
    GameObject& lock = w.createUnbuilt("Lock");
    const TypeInfo* type = Registry::instance().find(GetParam().type);
    ASSERT_NE(type, nullptr);
    lock.attach(type->create());
    w.activateTree(lock);
    EXPECT_EQ(lock.activeSelf(), GetParam().stays);
}

// Each component is tried on both sides of its threshold: TextEnable goes away between 12 and 13
// open levels, Lockenable between 22 and 23. The zero row covers a player who has opened nothing.
INSTANTIATE_TEST_SUITE_P(MenuThresholds, MenuHintLockTest,
                         ::testing::Values(HintLockCase{"TextEnable", 12, true}, HintLockCase{"TextEnable", 13, false},
                                           HintLockCase{"Lockenable", 22, true}, HintLockCase{"Lockenable", 23, false},
                                           HintLockCase{"Lockenable", 0, true}),
                         test::PrintedName{});

TEST(MenuHintLock, TapShowsTheHintForOneSecond) {
    World w;
    GameObject& lock = w.createUnbuilt("Lock");
    GameObject& hint = w.createUnbuilt("Hint", &lock);
    // The hint starts hidden, so the first check after the tap can pass only if the tap showed it.
    hint.setActive(false);
    auto& overlay = lock.addComponent<Lockenable>();
    overlay.Text = &hint;
    w.activateTree(lock);
    w.step(kFrame);
    // The operation is looked up by its registered name, so renaming or unregistering it breaks
    // this test even if the method still works.
    Registry::instance().typeOf(overlay)->operation("Clicked_Fun")->call(overlay, 0);
    EXPECT_TRUE(hint.activeSelf());
    // After 54 frames (0.9 s) the hint must still be up. The next 12 frames bring the total to 1.1
    // s, so the one-second limit falls inside the second run.
    run(w, 0.9f);
    EXPECT_TRUE(hint.activeSelf());
    run(w, 0.2f);
    EXPECT_FALSE(hint.activeSelf());
}

// ---- unlock markers

struct MarkerCase {
    const char* type;
    // These are views, not copies, so the key names must outlive the case.
    std::vector<std::string_view> keys;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.type;
}

class MenuUnlockMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MenuUnlockMarkerTest, ReleasesItsVehiclesWhenItsObjectBecomesActive) {
    World w;
    GameObject& dialog = w.createObject("LevelClearDialog");
    dialog.setActive(false);
    // The marker itself is active but sits under a hidden parent, so it must do nothing until the
    // dialog is shown.
    GameObject& marker = w.createObject("Marker", &dialog);
    const TypeInfo* type = Registry::instance().find(GetParam().type);
    ASSERT_NE(type, nullptr);
    marker.attach(type->create());
    w.step(kFrame);
    const std::vector<std::string_view> all = {PrefKeys::kBike1, PrefKeys::kBike2, PrefKeys::kBike3, PrefKeys::kBike4,
                                               PrefKeys::kBike5, PrefKeys::kBike6, PrefKeys::kBike7};
    // Checking for the key, not its value, also catches a marker that writes a 0 too early.
    for (auto k : all) EXPECT_FALSE(w.prefs().hasKey(k)) << k;  // the dialog is still hidden

    dialog.setActive(true);
    for (auto k : all) {
        // All seven keys are compared in each case, so releasing one vehicle too many fails as
        // well. For forlevel10, kBike5 and kBike6 must read 1 and the other five 0.
        const bool released = std::find(GetParam().keys.begin(), GetParam().keys.end(), k) != GetParam().keys.end();
        EXPECT_EQ(w.prefs().getInt(k), released ? 1 : 0) << k;
    }
    dialog.setActive(false);
    dialog.setActive(true);
    for (auto k : GetParam().keys) EXPECT_EQ(w.prefs().getInt(k), 1) << k;  // never written back
}

INSTANTIATE_TEST_SUITE_P(MenuMarkers, MenuUnlockMarkerTest,
                         ::testing::Values(MarkerCase{"forlevel3script", {PrefKeys::kBike1}},
                                           MarkerCase{"forlevel6", {PrefKeys::kBike2}},
                                           MarkerCase{"forlevel7", {PrefKeys::kBike3}},
                                           MarkerCase{"forlevel9", {PrefKeys::kBike4}},
                                           MarkerCase{"forlevel10", {PrefKeys::kBike5, PrefKeys::kBike6}},
                                           MarkerCase{"forlevel11", {PrefKeys::kBike7}}),
                         test::PrintedName{});

// ---- turntable

TEST(MenuRotateVehicle, TurnsAFixedAmountPerFrameWhateverTheFrameTime) {
    World w;
    GameObject& preview = w.createObject("Preview");
    preview.transform().setLocalEulerAngles({0, 10, 0});
    preview.addComponent<RotateVehicle>();
    // The five frames add up to about 0.208 s. A turn of 20 degrees per second scaled by frame
    // time would give about 4.2 degrees, well away from the 2 expected here.
    const float frames[] = {1.0f / 60, 1.0f / 30, 0.1f, 1.0f / 120, 0.05f};
    for (float dt : frames) w.step(dt);
    // 5 frames x 20 x 0.02 s = 2 degrees, about the up axis only.
    const Vec3 e = preview.transform().localEulerAngles();
    EXPECT_NEAR(e.y, 12.0f, 1e-3f);
    // Adding 360 and taking the remainder maps both 0 and 360 to 0, so either way of writing an
    // unturned axis passes.
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1e-3f);
}

// ---- entry overlay

class MenuEntryOverlayTest : public ::testing::Test {
protected:
    // Everything is built unactivated, so a test can still set preferences before the overlay
    // wakes. The three texts that start visible give the first-frame checks something to see
    // hidden.
    MenuEntryOverlayTest() {
        GameObject& root = w.createUnbuilt("Overlay");
        overlay = &root.addComponent<forloadingscreen>();
        // The world holds the object as a child of the root; the overlay gets just a weak handle.
        const auto make = [&](const char* name, bool active) {
            GameObject& o = w.createUnbuilt(name, &root);
            o.setActive(active);
            return Weak<GameObject>(&o);
        };
        overlay->Helicopter = make("Helicopter", true);
        overlay->loadingscreen = make("Loading", false);
        overlay->text1 = make("T1", true);
        overlay->text2 = make("T2", true);
        overlay->text3 = make("T3", true);
        overlay->text4 = make("T4", false);
        overlay->LoginBonus = make("LoginBonus", false);
        overlay->OtherGamesAd = make("OtherGames", false);
        // Unequal to the later waits, so the first hint is due at 0.5 s and the others at 1.5, 2.5
        // and 3.5 s.
        overlay->wait1 = 0.5f;
        overlay->wait2 = 1.0f;
        overlay->wait3 = 1.0f;
        overlay->wait4 = 1.0f;
        // The local reference hides the member of the same name, hence the explicit this.
        this->root = &root;
    }
    // Looks at the object's own flag, not its parents', and needs a live handle.
    static bool on(const Weak<GameObject>& o) { return o->activeSelf(); }
    World w;
    GameObject* root = nullptr;
    forloadingscreen* overlay = nullptr;
};

TEST_F(MenuEntryOverlayTest, HintsRunThenTheSceneAndTheDailyRewardShowWithoutCrossPromotion) {
    w.activateTree(*root);
    w.step(kFrame);
    EXPECT_FALSE(on(overlay->Helicopter));
    EXPECT_TRUE(on(overlay->loadingscreen));
    EXPECT_FALSE(on(overlay->text1) || on(overlay->text2) || on(overlay->text3));
    // One frame plus 0.55 s is about 0.57 s, just past the first wait. Each further second then
    // lands just after the next hint is due.
    run(w, 0.55f);
    EXPECT_TRUE(on(overlay->text1));
    run(w, 1.0f);
    EXPECT_TRUE(on(overlay->text2));
    EXPECT_FALSE(on(overlay->text1));
    run(w, 1.0f);
    EXPECT_TRUE(on(overlay->text3));
    run(w, 1.0f);
    EXPECT_TRUE(on(overlay->text4));
    EXPECT_FALSE(on(overlay->text3));
    // The last hint stays for three more seconds, so the scene is due at 6.5 s. This run ends near
    // 6.47 s and the next one near 6.67 s, one on each side.
    run(w, 2.9f);
    EXPECT_TRUE(on(overlay->loadingscreen));
    run(w, 0.2f);
    EXPECT_TRUE(on(overlay->Helicopter));
    EXPECT_FALSE(on(overlay->loadingscreen) || on(overlay->text4));
    EXPECT_TRUE(on(overlay->LoginBonus));
    EXPECT_FALSE(on(overlay->OtherGamesAd));
}

TEST_F(MenuEntryOverlayTest, CrossPromotionShowsOnceTheFirstRunIsComplete) {
    w.prefs().setInt(PrefKeys::kFirstRunComplete, 1);
    w.activateTree(*root);
    // First wait, three one-second hints, three seconds on the last hint, and a margin.
    run(w, 0.5f + 3.0f + 3.0f + 0.2f);
    EXPECT_TRUE(on(overlay->LoginBonus));
    EXPECT_TRUE(on(overlay->OtherGamesAd));
}

// ---- animated loading picture

TEST(MenuLoadingScreen, CyclesThroughTheFirstFourPicturesOnly) {
    World w;
    GameObject& root = w.createUnbuilt("Loading");
    auto& anim = root.addComponent<LoadingScreen>();
    // Two pictures more than the cycle uses, so running past the fourth would show up in the
    // sequence.
    for (int k = 0; k < 6; ++k) {
        GameObject& picture = w.createUnbuilt("Picture" + std::to_string(k), &root);
        picture.setActive(false);
        anim.images.push_back(&picture);
    }
    w.activateTree(root);
    // Collects the indices of all visible pictures, which lets the loop check that exactly one is
    // on before it reads that one.
    const auto onShow = [&] {
        std::vector<int> s;
        for (size_t k = 0; k < anim.images.size(); ++k)
            if (anim.images[k]->activeSelf()) s.push_back(static_cast<int>(k));
        return s;
    };
    std::vector<int> sequence;
    // Ten quarter-second steps make two full rounds and a half, so the wrap from 3 back to 0 is
    // seen twice.
    for (int step = 0; step < 10; ++step) {
        w.step(0.25f);
        ASSERT_EQ(onShow().size(), 1u);
        sequence.push_back(onShow()[0]);
    }
    EXPECT_EQ(sequence, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
}

TEST(MenuLoadingScreen, TooFewPicturesAreReportedAndNothingBreaks) {
    World w;
    LogCapture log;
    GameObject& root = w.createUnbuilt("Loading");
    auto& anim = root.addComponent<LoadingScreen>();
    // One picture where the cycle wants four.
    anim.images.push_back(&w.createUnbuilt("Only", &root));
    w.activateTree(root);
    run(w, 1.5f);
    // Has to stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front().level, LogLevel::Error);
    EXPECT_NE(log.lines().front().text.find("images"), std::string::npos);
}

TEST(MenuTestScript, RestoresNormalSpeedWhenItsSceneStarts) {
    World w;
    // Time stands still at first, so the component must do its work without any game time passing.
    w.setTimeScale(0);
    w.createObject("Speed").addComponent<TestScript>();
    w.step(kFrame);
    EXPECT_EQ(w.timeScale(), 1.0f);
}

// ---- helpers

TEST(MenuVehiclePrice, OnlyPlainDecimalDigitsThatFitAreAPrice) {
    EXPECT_EQ(VehiclePrice::parse("0"), 0);
    EXPECT_EQ(VehiclePrice::parse("2500"), 2500);
    // Leading zeros are accepted and do not switch to octal.
    EXPECT_EQ(VehiclePrice::parse("007"), 7);
    // The largest 32-bit signed value is a price; one more, in the list below, is refused rather
    // than wrapped.
    EXPECT_EQ(VehiclePrice::parse("2147483647"), 2147483647);
    // Failure is an empty optional, so it can't be mistaken for the valid price 0.
    for (const char* bad : {"", "-5", "+5", " 5", "5 ", "1,000", "1.5", "5k", "2147483648", "99999999999"})
        EXPECT_EQ(VehiclePrice::parse(bad), std::nullopt) << bad;
}

TEST(MenuStoreLinks, IdentifiersArePastedOnlyWhenPlain) {
    EXPECT_EQ(StoreLinks::appPage("com.parkway.game"), "market://details?id=com.parkway.game");
    EXPECT_EQ(StoreLinks::developerPage("Maker_Studio-1"), "market://dev?id=Maker_Studio-1");
    // Characters that carry meaning in a link are refused, not escaped. Pasted as it is, "x&y=1"
    // would add a second query parameter.
    for (const char* bad : {"", "a b", "x&y=1", "id\n", "a/b", "a?b", "\"q\""}) {
        EXPECT_EQ(StoreLinks::appPage(bad), std::nullopt) << bad;
        EXPECT_EQ(StoreLinks::developerPage(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace pw
