// The kit's rider (shared crash counter, level hand-offs found by type, getting back on) and
// its chase camera.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/car/CarCameraManager.h"
#include "platform/kits/motorbike/CrashAllowance.h"
#include "platform/kits/motorbike/MotorbikeCamera.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/kits/motorbike/VehicleResetter.h"

namespace pw::test {
namespace {

// These tests build small worlds in code and check the rider, its chase camera and the car camera
// through what they expose. The rider tests call the rider directly and read the answer at once,
// with no frame run. The camera tests place a target, step the world and compare the camera's
// position, because the cameras move during a step. Each test has its own World, so nothing
// carries over from one to the next.
constexpr float kFrame = 1.0f / 60.0f;

// It derives from Component so that it can sit on an object, and from CrashAllowance because that
// is the type the rider looks for. The rider's threshold must come back as this 2.
struct Allowance : Component, CrashAllowance {
    int32_t crashAllowance() const override { return 2; }
};
// It counts the calls, so a test can tell one reset from none or several.
struct Resetter : Component, VehicleResetter {
    int resets = 0;
    void resetVehicle() override { ++resets; }
};

// The count belongs to the world, not to a rider. It is set to 2 after RiderA has woken, so the 0
// seen later can only come from RiderB waking.
TEST(MotorbikeRider, EveryWakingRiderZeroesTheSharedCounter) {
    World world;
    GameObject& a = world.createObject("RiderA");
    a.addComponent<MotorbikeRider>();
    MotorbikeRider::setCrashesCount(world, 2);
    EXPECT_EQ(MotorbikeRider::crashesCount(world), 2);
    GameObject& b = world.createObject("RiderB");
    b.addComponent<MotorbikeRider>();
    EXPECT_EQ(MotorbikeRider::crashesCount(world), 0);
    // Another world keeps its own count.
    World other;
    MotorbikeRider::setCrashesCount(other, 5);
    EXPECT_EQ(MotorbikeRider::crashesCount(world), 0);
}

TEST(MotorbikeRider, FindsTheLevelsAllowanceAndResetByType) {
    World world;
    auto& resetter = world.createObject("Reset").addComponent<Resetter>();
    world.createObject("Level").addComponent<Allowance>();
    auto& rider = world.createObject("Rider").addComponent<MotorbikeRider>();
    EXPECT_EQ(rider.crashesThreshold(), 2);
    EXPECT_TRUE(rider.requestReset());
    EXPECT_EQ(resetter.resets, 1);

    // With nothing in the world to find, the threshold is empty rather than 0, and a reset request
    // reports false.
    World bare;
    auto& alone = bare.createObject("Rider").addComponent<MotorbikeRider>();
    EXPECT_EQ(alone.crashesThreshold(), std::nullopt);
    EXPECT_FALSE(alone.requestReset());
}

TEST(MotorbikeRider, GetsBackOnWhereItSat) {
    World world;
    // The tree is created unbuilt so that player is already set when activateTree wakes the rider.
    GameObject& riderObj = world.createUnbuilt("Rider");
    GameObject& pelvis = world.createUnbuilt("Pelvis", &riderObj);
    pelvis.transform().setLocalPosition({0, 0.35f, 0});
    auto& rider = riderObj.addComponent<MotorbikeRider>();
    rider.player = &pelvis;
    world.activateTree(riderObj);
    rider.detach();
    EXPECT_FALSE(rider.attached);
    // Both position and rotation are spoiled while the rider is off, so reattach has to restore
    // each of them: the seat at 0.35 up, and the pelvis upright.
    pelvis.transform().setLocalPosition({2, -1, 0});
    pelvis.transform().setLocalEulerAngles({80, 0, 0});
    rider.reattach();
    EXPECT_TRUE(rider.attached);
    EXPECT_NEAR(glm::length(pelvis.transform().localPosition() - Vec3{0, 0.35f, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(math::angle(pelvis.transform().up(), math::kUp), 0.0f, 1e-3f);
}

// The world is declared first because the references below it are initialised from it in
// declaration order. The pelvis and the views are children of the bike, so moving the bike carries
// them along. The camera is given its target, rider and views before the first step.
struct CameraRig {
    World world;
    GameObject& bike = world.createObject("Bike");
    GameObject& pelvis = world.createObject("Pelvis", &bike);
    GameObject* views[3];
    MotorbikeCamera& cam = world.createObject("Camera").addComponent<MotorbikeCamera>();
    CameraRig() {
        pelvis.transform().setLocalPosition({0, 1.3f, 0});
        // Offsets in the bike's own axes. With the unturned bike at (10, 0, 20), the first one
        // puts View1 at (10, 2, 15).
        const Vec3 at[3] = {{0, 2, -5}, {0, 1.8f, 0.2f}, {3, 1.5f, -3}};
        for (int i = 0; i < 3; ++i) {
            views[i] = &world.createObject("View" + std::to_string(i + 1), &bike);
            views[i]->transform().setLocalPosition(at[i]);
        }
        cam.target = &bike;
        cam.rider = &pelvis;
        cam.views = {views[0], views[1], views[2]};
    }
    Vec3 camPos() const { return cam.transform().position(); }
};

TEST(MotorbikeCamera, CutsToTheFirstViewThenFollowsAndSwitchesInOrder) {
    CameraRig rig;
    rig.bike.transform().setPosition({10, 0, 20});
    rig.world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.camPos(), Vec3{10, 2, 15}), 0.0f, 1e-4f);
    // Looking at the rider.
    const Vec3 toRider = glm::normalize(rig.pelvis.transform().position() - rig.camPos());
    EXPECT_NEAR(glm::dot(rig.cam.transform().forward(), toRider), 1.0f, 1e-4f);

    // The bike moves on: the camera closes in over a few frames, not at once.
    rig.bike.transform().setPosition({10, 0, 30});
    rig.world.step(kFrame);
    const float gap = glm::distance(rig.camPos(), Vec3{10, 2, 25});
    // The view jumped 10 units in one go, so a gap above 1 after a single frame rules out a snap.
    // Two seconds of frames must then bring it within 0.01.
    EXPECT_GT(gap, 1.0f);
    for (int i = 0; i < 120; ++i) rig.world.step(kFrame);
    EXPECT_LT(glm::distance(rig.camPos(), Vec3{10, 2, 25}), 0.01f);

    // Key C steps View1 -> View2 -> View3 -> View1.
    std::vector<int32_t> seen;
    // The key is down for one frame and up for the next, so each pass is a separate press.
    // Starting from view 0, the index goes 1, 2 and then wraps to 0.
    for (int i = 0; i < 3; ++i) {
        rig.world.input().setKey(Key::C, true);
        rig.world.step(kFrame);
        rig.world.input().setKey(Key::C, false);
        rig.world.step(kFrame);
        seen.push_back(rig.cam.currentView);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0}));
}

TEST(MotorbikeCamera, WithoutViewsSitsBehindTheTarget) {
    CameraRig rig;
    // With no views and no rider the camera falls back on its own offset from the target: 6 behind
    // and 2.5 up. For a bike at the origin facing +X that is (-6, 2.5, 0).
    rig.cam.views.clear();
    rig.cam.rider = nullptr;
    rig.bike.transform().setEulerAngles({0, 90, 0});  // facing +X
    rig.world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.camPos(), Vec3{-6, 2.5f, 0}), 0.0f, 1e-4f);
    // A removed bike leaves the camera where it was.
    rig.world.destroy(rig.bike);
    rig.world.step(kFrame);
    rig.world.step(kFrame);
    EXPECT_NEAR(glm::distance(rig.camPos(), Vec3{-6, 2.5f, 0}), 0.0f, 1e-4f);
}

TEST(CarCameraManager, HoldsTheCameraAtItsHeight) {
    World world;
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({0, 0, 50});
    auto& manager = world.createObject("Cameras").addComponent<CarCameraManager>();
    manager.target = &car;
    // A follow speed of 0 must not stop the height from being applied: y is 4 after the first step
    // and 2 right after height changes. The camera ends at z 41, 9 behind the car at 50.
    manager.followSpeed = 0;
    world.step(kFrame);
    EXPECT_NEAR(manager.transform().position().y, 4.0f, 1e-4f);
    manager.height = 2;
    world.step(kFrame);
    EXPECT_NEAR(manager.transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(manager.transform().position().z, 41.0f, 1e-4f);
}

}  // namespace
}  // namespace pw::test
