// The rider's crash probe and recovery: which hits throw the rider off, the reset hand-off
// against the level's allowance, the limp body and the visual lean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotorbikeRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/CrashAllowance.h"
#include "platform/kits/motorbike/MotorbikeLean.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/kits/motorbike/VehicleResetter.h"
#include "platform/physics/Physics.h"

namespace pw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// count() compares whole lines, so these must match the logged text exactly, spaces included.
const std::string kResetLine = " ------------------------ Reset ------------------ ";
const std::string kGameOverLine = " ------------------------ gameOver ------------------ ";

int count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const LogLine& line : log.lines()) n += line.text == text;
    return n;
}

// Stands in for the level. The rider is never handed a reference to it, yet takes its threshold
// from it, so it only has to exist in the world.
struct Allowance : Component, CrashAllowance {
    int32_t allowed = 2;
    int32_t crashAllowance() const override { return allowed; }
};
// Counts the calls without moving anything, so a test sees exactly how often the rider asked for a
// reset.
struct Resetter : Component, VehicleResetter {
    int resets = 0;
    void resetVehicle() override { ++resets; }
};

// A bike without a body, so the speed figure is whatever the test writes; a box stands
// `gap` ahead of the probe's start.
struct ProbeRig {
    // Must stay the first member: the two references below are initialised from it in declaration
    // order.
    World world;
    Allowance& allowance = world.createObject("Level").addComponent<Allowance>();
    Resetter& resetter = world.createObject("Reset").addComponent<Resetter>();
    GameObject* bike = nullptr;
    MotorbikeController* controller = nullptr;
    MotorbikeRider* rider = nullptr;
    GameObject* wall = nullptr;

    explicit ProbeRig(float gap, bool trigger = false) {
        bike = &world.createUnbuilt("Bike");
        controller = &bike->addComponent<MotorbikeController>();
        GameObject& r = world.createUnbuilt("Rider", bike);
        r.transform().setLocalPosition({0, 1, 0});
        GameObject& point = world.createUnbuilt("EventPoint", &r);
        point.transform().setLocalPosition({0, 0.3f, 0.8f});
        rider = &r.addComponent<MotorbikeRider>();
        rider->eventPoint = &point;
        rider->RestTime = 1;
        // The tree is created unbuilt and activated only here, so the rider starts with its event
        // point and rest time already set.
        world.activateTree(*bike);
        controller->grounded = true;
        wall = &world.createObject("Wall");
        auto& box = wall->addComponent<BoxCollider>();
        box.size = {4, 4, 1};
        box.isTrigger = trigger;
        // The near face stands exactly `gap` ahead of the event point: 0.8 + gap + half the wall's
        // thickness. A gap of 0.5 puts the face at 1.3 and the centre at 1.8, at the probe's
        // height of 1 + 0.3.
        wall->transform().setPosition({0, 1.3f, 0.8f + gap + 0.5f});
        // The wall was moved after its collider was added, so its new place is passed to the
        // physics before the first probe.
        Physics::syncTransforms(world);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kFrame);
            // The bike has no wheels to report contact, so the flag is set again after each step
            // and the next frame starts grounded.
            controller->grounded = true;
        }
    }
};

struct ProbeCase {
    const char* name;
    float speed, gap;
    bool trigger, crashes;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(CrashProbe, ThrowsTheRiderOffOnlyAboveFiftyAgainstSomethingSolid) {
    const ProbeCase& c = GetParam();
    ProbeRig rig(c.gap, c.trigger);
    rig.controller->speed = c.speed;
    rig.frames(1);
    EXPECT_EQ(rig.controller->crash, c.crashes);
    EXPECT_EQ(rig.rider->attached, !c.crashes);
    // On the crash frame the timer holds the full RestTime of 1; the countdown has not begun yet.
    // Without a crash it stays at 0.
    EXPECT_NEAR(rig.rider->timer, c.crashes ? 1.0f : 0.0f, 1e-4f);
}

// The speed limit is strict, so exactly 50 does not throw the rider. The gaps of 0.5 and 1.2 lie
// on either side of the probe's reach, and the two cases at 80 show that speed alone is not
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, CrashProbe,
                         ::testing::Values(ProbeCase{"Above50WallClose", 50.5f, 0.5f, false, true},
                                           ProbeCase{"Exactly50", 50.0f, 0.5f, false, false},
                                           ProbeCase{"Below50", 49.9f, 0.5f, false, false},
                                           ProbeCase{"WallBeyondTheProbe", 80.0f, 1.2f, false, false},
                                           ProbeCase{"TriggerZoneIsNoWall", 80.0f, 0.5f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrashRecovery, ResetsUntilTheAllowanceIsUsedThenOnlyLogsGameOver) {
    LogCapture log;
    ProbeRig rig(0.5f);
    ASSERT_EQ(rig.rider->crashesThreshold(), 2);
    for (int crash = 1; crash <= 2; ++crash) {
        rig.controller->speed = 70;
        rig.frames(1);
        ASSERT_TRUE(rig.controller->crash);
        // The wall is still in front of the probe, so a speed left at 70 would throw the rider off
        // again right after the recovery.
        rig.controller->speed = 0;
        rig.frames(59);  // RestTime is 1 s: still lying there
        EXPECT_FALSE(rig.rider->attached);
        EXPECT_EQ(rig.resetter.resets, crash - 1);
        // The 60th frame completes the second of rest; the other one absorbs rounding in the
        // summed frame times.
        rig.frames(2);
        EXPECT_TRUE(rig.rider->attached);
        EXPECT_FALSE(rig.controller->crash);
        EXPECT_EQ(rig.resetter.resets, crash);
        EXPECT_EQ(MotorbikeRider::crashesCount(rig.world), crash);
    }
    EXPECT_EQ(count(log, kResetLine), 2);
    // The allowance is used: the next crash stays a crash and says so every frame.
    rig.controller->speed = 70;
    rig.frames(1);
    rig.controller->speed = 0;
    // About 60 of these frames pass while the rider rests, which leaves some ten for the game over
    // line. The check below asks for only 5, so the exact frame where it begins does not matter.
    rig.frames(70);
    EXPECT_TRUE(rig.controller->crash);
    EXPECT_EQ(rig.resetter.resets, 2);
    EXPECT_EQ(MotorbikeRider::crashesCount(rig.world), 2);
    const int once = count(log, kGameOverLine);
    EXPECT_GE(once, 5);
    rig.frames(3);
    // Three more frames add exactly three lines, one per frame.
    EXPECT_EQ(count(log, kGameOverLine), once + 3);
}

// The full bike on the real physics: the rider's body flies off with the bike's speed, falls on
// its own, and is back in the seat after RestTime.
TEST(CrashRecovery, TheRiderFallsLimpAndGetsBackOnAtTheSeat) {
    MotorbikeRig rig;
    rig.world.createObject("Level").addComponent<Allowance>();
    auto& resetter = rig.world.createObject("Reset").addComponent<Resetter>();
    GameObject& riderObj = rig.world.createUnbuilt("Rider");
    riderObj.transform().setLocalPosition({0, 1, -0.15f});
    GameObject& pelvis = rig.world.createUnbuilt("Pelvis", &riderObj);
    pelvis.transform().setLocalPosition({0, 0.35f, 0});
    auto& limpBody = pelvis.addComponent<Rigidbody>();
    limpBody.mass = 70;
    // Body and shape start disabled, so the seated rider adds no physics of his own until he is
    // thrown off.
    limpBody.setEnabled(false);
    auto& limpShape = pelvis.addComponent<BoxCollider>();
    limpShape.size = {0.4f, 0.7f, 0.3f};
    limpShape.setEnabled(false);
    GameObject& point = rig.world.createUnbuilt("EventPoint", &riderObj);
    point.transform().setLocalPosition({0, 0.3f, 0.8f});
    auto& rider = riderObj.addComponent<MotorbikeRider>();
    rider.player = &pelvis;
    rider.eventPoint = &point;
    rider.RestTime = 2;
    // Set by hand because the rider is activated as a root object and put under the bike only
    // afterwards.
    rider.controller = rig.controller;
    rig.world.activateTree(riderObj);
    riderObj.setParent(rig.bike, false);
    GameObject& wall = rig.world.createObject("Wall");
    wall.addComponent<BoxCollider>().size = {10, 4, 1};
    wall.transform().setPosition({0, 2, 30});
    rig.run(1);
    ASSERT_TRUE(rider.attached);
    const float seatedMass = rig.body->mass;

    // 24 * 2.7 = 64.8 is well above the limit of 50, with room for some loss of speed on the way
    // to the wall.
    rig.body->setVelocity({0, 0, 24});  // speed figure ~65
    // The wall's face is at z = 29.5, about 1.2 s away at this speed, so 120 frames are ample. The
    // loop stops on the frame of the throw, and the checks below see the body just as it is
    // released.
    for (int i = 0; i < 120 && rider.attached; ++i) rig.world.step(kFrame);
    ASSERT_FALSE(rider.attached);
    EXPECT_TRUE(rider.limp());
    EXPECT_EQ(pelvis.parent(), nullptr);
    EXPECT_TRUE(limpBody.inWorld());
    EXPECT_GT(limpBody.velocity().z, 10.0f);
    // The thrown body has a mass of 70 of its own, which must not be taken from the bike's.
    EXPECT_EQ(rig.body->mass, seatedMass);
    rig.run(1);
    // Thrown forward over the bars against the wall, its own body now.
    const Vec3 seat = riderObj.transform().transformPoint({0, 0.35f, 0});
    // The seat is worked out from the rider object, which stays with the bike, so this measures
    // how far the body has left it.
    EXPECT_GT(pelvis.transform().position().z - seat.z, 0.5f);

    // Together with the second above this makes 2.5 s, past the RestTime of 2.
    rig.run(1.5f);
    EXPECT_TRUE(rider.attached);
    EXPECT_FALSE(rider.limp());
    EXPECT_FALSE(limpBody.inWorld());
    EXPECT_FALSE(limpShape.inWorld());
    EXPECT_EQ(pelvis.parent(), &riderObj);
    // The body must return to its original offset under the rider, not to where it fell; otherwise
    // he would drift from the seat with each crash.
    EXPECT_NEAR(glm::length(pelvis.transform().localPosition() - Vec3{0, 0.35f, 0}), 0.0f, 1e-5f);
    EXPECT_EQ(resetter.resets, 1);
}

TEST(MotorbikeLean, LeansBodyIntoTheTurnWithSpeedWhileThePhysicsStaysUpright) {
    // The lean is the product of steer, speed share and maximum angle: -0.5 * 0.5 * 40 = -10.
    // Inputs beyond 1 do not push it past the maximum.
    EXPECT_FLOAT_EQ(MotorbikeLean::wantedLean(1, 1, 35), 35);
    EXPECT_FLOAT_EQ(MotorbikeLean::wantedLean(-0.5f, 0.5f, 40), -10);
    EXPECT_FLOAT_EQ(MotorbikeLean::wantedLean(1, 0, 35), 0);  // no lean at a standstill
    EXPECT_FLOAT_EQ(MotorbikeLean::wantedLean(3, 2, 35), 35);

    MotorbikeRig rig;
    GameObject& shell = rig.world.createObject("Body", rig.bike);
    shell.transform().setLocalPosition({0, 0.75f, 0});
    auto& lean = rig.bike->addComponent<MotorbikeLean>();
    lean.visuals = {&shell};
    lean.Awake();  // again, now that it names its part
    rig.world.input().setAxis("Vertical", 1);
    rig.run(2);
    // Two seconds straight ahead build up speed first, as there is no lean without it, and show
    // that speed alone does not tilt the visuals.
    EXPECT_NEAR(lean.lean, 0.0f, 0.5f);
    rig.world.input().setAxis("Horizontal", 1);
    rig.run(0.5f);
    EXPECT_GT(lean.lean, 5.0f);
    // Leaning right puts the body's top to the bike's right; the physics body stays level.
    EXPECT_GT(glm::dot(shell.transform().up(), rig.bike->transform().right()), 0.05f);
    // The visual part leans by more than 5 degrees while the bike itself stays level, so the lean
    // must turn only the parts named in `visuals`.
    EXPECT_LT(rig.tilt(), 0.5f);
}

}  // namespace
}  // namespace pw::test
