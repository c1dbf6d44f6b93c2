// The level start: the chosen vehicle at the start point, its gauges, camera, shadow and
// input mode; the music pick, the fences and the loading cover.
#include <gtest/gtest.h>

#include "camera/FollowScript.h"
#include "level/OutcomeRig.h"
#include "platform/core/Log.h"

namespace pw::test {
namespace {

using S = GameState;

TEST(LevelStart, SpawnsTheChosenVehicleAtTheStartPointWithGaugesAndCamera) {
    OutcomeRig rig;
    rig.world.prefs().setInt("Cash", 1000);
    rig.world.prefs().setInt("SelectedVehicle", 1);
    rig.start();
    EXPECT_EQ(rig.pref("Score"), 1000);
    GameObject* bike = rig.vehicle();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->name(), "Bike1");
    EXPECT_FALSE(bike->isTemplate());
    EXPECT_EQ(rig.world.findWithTag("Player"), bike);
    EXPECT_NEAR(glm::distance(bike->transform().position(), Vec3{5, 0.3f, 7}), 0.0f, 1e-5f);
    EXPECT_NEAR(bike->transform().eulerAngles().y, 45.0f, 1e-3f);

    auto* gui = bike->getComponent<BikeGUI>();
    EXPECT_EQ(gui->speedText.get(), rig.speed);
    EXPECT_EQ(gui->GearText.get(), rig.gear);
    EXPECT_EQ(gui->tachometerNeedle.get(), rig.needle);
    EXPECT_EQ(gui->barShiftGUI.get(), rig.bar);
    EXPECT_EQ(rig.gc->playerLights.get(), bike->getComponent<LightController>());

    EXPECT_TRUE(rig.camera->activeSelf());
    auto* cam = rig.camera->getComponent<MotorbikeCamera>();
    EXPECT_EQ(cam->target.get(), bike);
    EXPECT_EQ(cam->rider.get(), bike->findChild("Rider/Pelvis"));
    ASSERT_EQ(cam->views.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cam->views[i].get(), bike->findChild("View" + std::to_string(i + 1))) << i;

    // The gauges run from the first frame, and the bike's boost reaches the level's "NOS" key.
    EXPECT_EQ(rig.speed->text, "0");
    EXPECT_TRUE(rig.world.prefs().hasKey("NOS"));
    EXPECT_EQ(rig.pref("NOS"), 0);
    // The rider woke with the spawn and found the level's crash allowance.
    auto* rider = bike->getComponentInChildren<MotorbikeRider>();
    EXPECT_EQ(rider->crashesThreshold(), rig.gc->crashesThreshold);
}

TEST(LevelStart, AnIndexOutsideTheVehicleListSpawnsNothingAndSaysSo) {
    for (int32_t index : {2, -1, 99}) {
        OutcomeRig rig;
        rig.world.prefs().setInt("SelectedVehicle", index);
        LogCapture log;
        rig.start();
        EXPECT_EQ(rig.vehicle(), nullptr) << index;
        EXPECT_EQ(rig.world.findWithTag("Player"), nullptr) << index;
        EXPECT_FALSE(rig.camera->activeSelf()) << index;
        EXPECT_TRUE(log.contains("instPlayer: no vehicle template " + std::to_string(index) + " in truckArray"));
        // The level goes on: the scheme can still be chosen.
        rig.drive();
        EXPECT_EQ(rig.gc->currentState, S::isGamePlay) << index;
    }
}

TEST(LevelStart, TrailerShadowFollowsTheCargoPointOrIsReleased) {
    for (bool trailer : {true, false}) {
        OutcomeRig rig;
        rig.world.prefs().setInt("SelectedVehicle", 1);
        GameObject& shadow = rig.world.createObject("TrailerShadow");
        auto& follower = shadow.addComponent<FollowScript>();
        follower.followTransform = &rig.world.createObject("Stale");
        rig.start(3, trailer, [&](GameControllerScript& gc) {
            gc.trailerShadow = &shadow;
            gc.isTrailer = trailer;
        });
        if (trailer) {
            EXPECT_EQ(follower.followTransform.get(), rig.vehicle()->findChild("Cargo_Box/TrailerShadowPoint"));
            EXPECT_EQ(shadow.transform().localScale(), (Vec3{15, 0.000001f, 4}));
        } else {
            EXPECT_FALSE(follower.followTransform);
            EXPECT_EQ(shadow.transform().localScale(), (Vec3{1, 1, 1}));
        }
    }
}

TEST(LevelStart, SchemeSetsTheKitInputModeExceptJoystick) {
    struct Case {
        int32_t scheme;
        BikeInputMode mode;
    };
    // The templates start in tilt; the joystick keeps what the template had.
    const Case cases[] = {{0, BikeInputMode::simple}, {1, BikeInputMode::tilt}, {2, BikeInputMode::tilt}};
    for (const Case& c : cases) {
        OutcomeRig rig;
        rig.start();
        auto* bike = rig.vehicle()->getComponent<MotorbikeController>();
        if (c.scheme == 1) bike->inputMode = BikeInputMode::simple;  // so the change shows
        rig.drive(c.scheme);
        EXPECT_EQ(bike->inputMode, c.mode) << c.scheme;
    }
}

TEST(LevelStart, FencesStandOnlyInProMode) {
    struct Case {
        int32_t mode;
        bool before, after;
    };
    // A mode the menu never writes leaves the fences as the scene has them.
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        OutcomeRig rig;
        rig.world.prefs().setInt("mode", c.mode);
        rig.start(2, false, [&](GameControllerScript&) { rig.fences->setActive(c.before); });
        EXPECT_EQ(rig.fences->activeSelf(), c.after) << c.mode;
    }
}

TEST(LevelStart, SwitchesOnOneTrackAndDropsTheLoadingCoverAfterASecond) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        OutcomeRig rig;
        rig.world.random().seed(seed);
        rig.start();
        int on = 0;
        for (GameObject* t : rig.tracks) on += t->activeSelf() ? 1 : 0;
        EXPECT_EQ(on, 1) << seed;
        EXPECT_FALSE(rig.cover->activeSelf());
        EXPECT_TRUE(rig.loaded->activeSelf());
        rig.run(0.9f);
        EXPECT_TRUE(rig.loaded->activeSelf());
        rig.run(0.2f);
        EXPECT_FALSE(rig.loaded->activeSelf());
    }
}

}  // namespace
}  // namespace pw::test
