// Blob shadows, the road shadow switch, the heading copier, the scrolling glow and the camera
// height trigger.
#include <gtest/gtest.h>

#include "camera/CameraChange.h"
#include "camera/FollowScript.h"
#include "camera/RotateGlow.h"
#include "camera/TakeRotationFrom.h"
#include "camera/shadowControll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Renderer.h"

namespace pw::test {
namespace {

constexpr float kFrame = 0.02f;

// Adds a half before the cast so that float error in the division can't lose a frame: 2.0 s at
// 0.02 s is 100 steps, even if the quotient lands just under 100.
void run(World& world, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
}

TEST(FollowScript, ShadowSizeTable) {
    struct Row {
        int32_t model;
        Vec3 truck, trailer;
    };
    // Only models 1 and 2 give the trailer a size of its own. The scales are compared exactly, so
    // the smaller height of models 2 and 5 (0.0000001) is not interchangeable with the 0.000001 of
    // the others.
    const Row rows[] = {
        {0, {10, 0.000001f, 4.4f}, {10, 0.000001f, 4.4f}},
        {1, {7, 0.000001f, 4}, {15, 0.000001f, 4}},
        {2, {15, 0.0000001f, 5.5f}, {10, 0.0000001f, 4}},
        {3, {8.5f, 0.000001f, 3.5f}, {8.5f, 0.000001f, 3.5f}},
        {4, {11.5f, 0.000001f, 5.5f}, {11.5f, 0.000001f, 5.5f}},
        {5, {10, 0.0000001f, 5}, {10, 0.0000001f, 5}},
        {6, {9, 0.000001f, 4}, {9, 0.000001f, 4}},
        {7, {9, 0.000001f, 4}, {9, 0.000001f, 4}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FollowScript::shadowScale(r.model, false), r.truck) << r.model;
        EXPECT_EQ(FollowScript::shadowScale(r.model, true), r.trailer) << r.model;
    }
    // A model outside 0 to 7 yields no value rather than a default size, which lets the caller
    // keep the scale it has.
    for (int32_t unknown : {-1, 8, 9, 1000}) {
        EXPECT_EQ(FollowScript::shadowScale(unknown, false), std::nullopt) << unknown;
        EXPECT_EQ(FollowScript::shadowScale(unknown, true), std::nullopt) << unknown;
    }
}

// Each test builds its own rig, so preferences and the followed point don't carry over. The world
// is declared first because the other two members are created in it.
struct ShadowRig {
    World world;
    GameObject& point = world.createObject("TrailerShadowPoint");
    FollowScript& shadow = world.createObject("Shadow").addComponent<FollowScript>();
};

TEST(FollowScript, FollowObjectSizesForTheChosenVehicle) {
    ShadowRig rig;
    // The size comes from this preference at the time of the followObject call, and the second
    // argument picks the truck or trailer column: 7 long for the truck of model 1, 15 for its
    // trailer.
    rig.world.prefs().setInt("SelectedVehicle", 1);
    rig.shadow.followObject(&rig.point, false);
    EXPECT_EQ(rig.shadow.transform().localScale(), (Vec3{7, 0.000001f, 4}));
    rig.shadow.followObject(&rig.point, true);
    EXPECT_EQ(rig.shadow.transform().localScale(), (Vec3{15, 0.000001f, 4}));

    rig.world.prefs().setInt("SelectedVehicle", 9);
    LogCapture log;
    // A scale found nowhere in the table, so an untouched shadow can be told from one that was
    // resized. With model 9 the call logs an error and leaves the size alone, yet still takes the
    // point to follow.
    rig.shadow.transform().setLocalScale({2, 2, 2});
    rig.shadow.followObject(&rig.point, true);
    EXPECT_TRUE(log.contains("Error"));
    EXPECT_EQ(rig.shadow.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(rig.shadow.followTransform.get(), &rig.point);
}

TEST(FollowScript, StaysFlatUnderThePointAndTurnsWithItsHeading) {
    ShadowRig rig;
    rig.shadow.followObject(&rig.point, false);
    rig.point.transform().setPosition({3, 1, -4});
    rig.point.transform().setEulerAngles({10, 30, 20});  // pitch and roll are not copied
    rig.world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.shadow.transform().position(), Vec3{3, 1, -4}), 0.0f, 1e-5f);
    const Vec3 e = rig.shadow.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    // The shadow lies a quarter turn from the point's heading, so a yaw of 30 gives 120.
    EXPECT_NEAR(e.y, 30.0f + 90.0f, 1e-2f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // A removed point counts as none: the shadow stays where it was.
    rig.world.destroy(rig.point);
    // Two steps, so the shadow is also updated in a frame that begins after the removal has gone
    // through.
    rig.world.step(kFrame);
    rig.world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.shadow.transform().position(), Vec3{3, 1, -4}), 0.0f, 1e-5f);
}

// Sets the active scene before adding shadowControll, because the scene number decides whether a
// trailer shadow is used at all. The vehicle is given no collider; the tests call the trigger
// handlers themselves, with either the tagged road or the untagged field.
struct RoadRig {
    World world;
    GameObject& truckShadow = world.createObject("TruckShadow");
    GameObject& trailerShadow = world.createObject("TrailerShadow");
    GameObject& vehicle = world.createObject("Vehicle");
    shadowControll* sw = nullptr;
    BoxCollider* road = nullptr;
    BoxCollider* field = nullptr;
    explicit RoadRig(int scene) {
        world.setActiveScene(scene);
        truckShadow.setTag("truckShadow");
        trailerShadow.setTag("trailerShadow");
        GameObject& r = world.createObject("Road");
        r.setTag("cityRoad");
        road = &r.addComponent<BoxCollider>();
        road->isTrigger = true;
        field = &world.createObject("Field").addComponent<BoxCollider>();
        field->transform().setPosition({0, 0, 500});
        field->isTrigger = true;
        sw = &vehicle.addComponent<shadowControll>();
    }
    // Truck first, then trailer: "01" means the truck's shadow is hidden and the trailer's still
    // shows.
    std::string shown() const {
        return std::string(truckShadow.activeSelf() ? "1" : "0") + (trailerShadow.activeSelf() ? "1" : "0");
    }
};

TEST(shadowControll, IgnoresRoadsForTwoSecondsThenShowsOnAndHidesOff) {
    RoadRig rig(3);
    rig.world.step(kFrame);
    // Before the lookup an entry does nothing; an exit hides what is known (nothing yet).
    rig.sw->OnTriggerEnter(*rig.road);
    rig.sw->OnTriggerExit(*rig.road);
    EXPECT_EQ(rig.shown(), "11");
    EXPECT_FALSE(rig.sw->activateTrigger);
    // Shadows are found while they are out (tag lookups see active objects only).
    run(rig.world, 2.0f);
    // About 2.02 s have passed by now, so the lookup has happened and the same exit that did
    // nothing earlier hides both shadows.
    rig.sw->OnTriggerExit(*rig.road);
    EXPECT_EQ(rig.shown(), "00");
    EXPECT_TRUE(rig.sw->activateTrigger);
    // Entering and leaving the field must both change nothing, so each is tried in the state where
    // a wrong reaction would show: entry while hidden, exit while shown.
    rig.sw->OnTriggerEnter(*rig.field);  // not a city road
    EXPECT_EQ(rig.shown(), "00");
    rig.sw->OnTriggerEnter(*rig.road);
    EXPECT_EQ(rig.shown(), "11");
    rig.sw->OnTriggerExit(*rig.field);
    EXPECT_EQ(rig.shown(), "11");
    rig.sw->OnTriggerExit(*rig.road);
    EXPECT_EQ(rig.shown(), "00");
}

TEST(shadowControll, LevelsWithoutTrailerNeverTouchTheTrailerShadow) {
    for (int scene : {1, 2, 5, 7, 9}) {
        RoadRig rig(scene);
        run(rig.world, 2.1f);
        EXPECT_FALSE(rig.sw->trailerShadow) << scene;
        rig.sw->OnTriggerEnter(*rig.road);
        rig.sw->OnTriggerExit(*rig.road);
        // Filling the reference proves that the exit checks the level and doesn't merely find the
        // reference empty. The truck's shadow is already hidden, so the expected result is "01".
        rig.sw->trailerShadow = &rig.trailerShadow;  // even when set by hand
        rig.sw->OnTriggerExit(*rig.road);
        EXPECT_EQ(rig.shown(), "01") << scene;
        EXPECT_EQ(rig.sw->truckShadow.get(), &rig.truckShadow) << scene;
    }
    // The remaining levels from 1 to 10 do have a trailer; level 3 is the one the previous test
    // uses.
    for (int scene : {3, 4, 6, 8, 10}) EXPECT_FALSE(shadowControll::hasNoTrailer(scene)) << scene;
}

TEST(TakeRotationFrom, TurnsAgainstTheOtherObjectsHeading) {
    World world;
    GameObject& parent = world.createObject("Parent");
    // Makes the source's world yaw differ from its local one. If the world yaw were copied, the
    // result would be -80 instead of -30.
    parent.transform().setEulerAngles({0, 50, 0});
    GameObject& source = world.createObject("Source", &parent);
    source.transform().setLocalEulerAngles({0, 30, 0});
    auto& copier = world.createObject("Arrow").addComponent<TakeRotationFrom>();
    copier.RotationSnatcher = &source;
    world.step(kFrame);
    // The local yaw (30), not the world one (80).
    EXPECT_NEAR(copier._targetRotation.z, -30.0f, 1e-3f);
    const Vec3 e = copier.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    // The heading becomes a roll of the opposite sign, leaving x and y at zero. The -30 stored in
    // _targetRotation reads back from the transform as 330.
    EXPECT_NEAR(e.z, 330.0f, 1e-2f);
}

TEST(RotateGlow, DriftsDiagonallyOnGameTime) {
    World world;
    GameObject& glow = world.createObject("Glow");
    auto& r = glow.addComponent<Renderer>();
    auto& g = glow.addComponent<RotateGlow>();
    g.rate = {5, 5};  // Start sets it back to (1, 1)
    run(world, 2.0f);
    // At the rate of (1, 1) the offset moves 0.1 a second on both axes, so 2 s give 0.2.
    EXPECT_NEAR(r.textureOffset.x, 0.2f, 1e-3f);
    EXPECT_NEAR(r.textureOffset.y, 0.2f, 1e-3f);
    // The world goes on stepping for another second, but with game time stopped the offset must
    // stay at 0.2.
    world.setTimeScale(0);
    run(world, 1.0f);
    EXPECT_NEAR(r.textureOffset.x, 0.2f, 1e-3f);
    // The test never sets mat, so the component has to pick up the Renderer on its own object.
    EXPECT_EQ(g.mat.get(), &r);
}

TEST(CameraChange, AnythingEnteringLowersTheCarCamera) {
    World world;
    auto& manager = world.createObject("Cameras").addComponent<CarCameraManager>();
    GameObject& zone = world.createObject("LowBridge");
    auto& trigger = zone.addComponent<CameraChange>();
    // Has no tag and no vehicle script: whatever enters the zone lowers the camera, not just the
    // player.
    auto& trafficCar = world.createObject("TrafficCar").addComponent<BoxCollider>();
    // The trigger looks for the manager during this step, so it has to run before the handler is
    // called.
    world.step(kFrame);
    EXPECT_EQ(trigger.camScript.get(), &manager);  // found when not set
    LogCapture log;
    trigger.OnTriggerEnter(trafficCar);
    EXPECT_FLOAT_EQ(manager.height, 2.0f);
    EXPECT_TRUE(log.contains("Entered"));
}

}  // namespace
}  // namespace pw::test
