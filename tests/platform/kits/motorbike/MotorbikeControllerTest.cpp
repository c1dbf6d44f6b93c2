// The motorbike kit's controller on a real Bullet world: driving, steering, the gearbox, the
// upright constraints, the crash flag and the boost key it publishes.
#include <gtest/gtest.h>

#include "platform/kits/motorbike/MotorbikeController.h"
#include "platform/kits/motorbike/MotorbikeRig.h"
#include "platform/prefs/PrefStore.h"

namespace pw::test {
namespace {

// Rpm and power follow the position inside the gear's band. At 35 in the band from 25 to 45 that
// is 10 / 20, so power is 50 and rpm is 1000 + 0.5 * 4000 = 3000. A speed equal to a shift point
// already belongs to the next gear.
TEST(MotorbikeGearbox, BandsOfTheSpeedFigure) {
    const std::vector<float> ups{25, 45, 65};
    struct Case {
        float speed;
        bool backwards;
        int32_t gear;
        float rpm, power;
    };
    // The last gear has no upper shift point and takes the width of the band before it, 65 - 45 =
    // 20, so 75 is halfway and 500 is held at 100. Going backwards uses the first band, where 10 /
    // 25 gives 40 and 2600 rpm, and a negative speed counts as zero.
    const Case cases[] = {
        {0, false, 1, 1000, 0},   {12.5f, false, 1, 3000, 50}, {24.9f, false, 1, 4984, 99.6f},
        {25, false, 2, 1000, 0},  {35, false, 2, 3000, 50},    {65, false, 4, 1000, 0},
        {75, false, 4, 3000, 50}, {500, false, 4, 5000, 100},  {10, true, -1, 2600, 40},
        {-3, false, 1, 1000, 0},
    };
    for (const Case& c : cases) {
        const auto box = MotorbikeController::shift(ups, c.speed, c.backwards, 1000, 5000);
        EXPECT_EQ(box.gear, c.gear) << c.speed;
        EXPECT_NEAR(box.rpm, c.rpm, 1.0f) << c.speed;
        EXPECT_NEAR(box.shiftPower, c.power, 0.1f) << c.speed;
    }
    // A gearbox with no shift points is one gear.
    EXPECT_EQ(MotorbikeController::shift({}, 300, false, 1000, 5000).gear, 1);
}

TEST(MotorbikeController, StandsStillOnItsWheelsWithoutInput) {
    MotorbikeRig rig;
    // Leaves time for the suspension to settle before the pose is checked.
    rig.run(1.5f);
    EXPECT_TRUE(rig.controller->grounded);
    EXPECT_LT(rig.controller->speed, 0.5f);
    EXPECT_LT(rig.tilt(), 0.01f);
    // Resting on the suspension: the hull clears the ground.
    EXPECT_GT(rig.bike->transform().position().y, -0.1f);
    EXPECT_LT(rig.bike->transform().position().y, 0.2f);
}

TEST(MotorbikeController, ThrottleDrivesForwardAndPublishesTheSpeedFigure) {
    MotorbikeRig rig;
    rig.run(0.5f);
    rig.world.input().setAxis("Vertical", 1);
    rig.run(2.0f);
    const float v = rig.forwardSpeed();
    EXPECT_GT(v, 5.0f);
    // The published speed is a figure of 2.7 times the body's velocity, neither m/s nor km/h: 10
    // m/s shows as 27.
    EXPECT_NEAR(rig.controller->speed, glm::length(rig.body->velocity()) * 2.7f, 0.05f);
    EXPECT_GT(rig.controller->motorRPM, 900.0f);
    EXPECT_GT(rig.controller->shiftPower, 0.0f);
    EXPECT_LT(rig.tilt(), 0.01f);
    // Pulling back while rolling forward brakes first; only from a standstill does it reverse.
    rig.world.input().setAxis("Vertical", -1);
    rig.run(0.5f);
    EXPECT_LT(rig.forwardSpeed(), v - 3.0f);
    // The motor must be fully off while the brake works, or the two would pull against each other
    // on the rear wheel.
    EXPECT_EQ(rig.rear->motorTorque, 0.0f);
    EXPECT_GT(rig.rear->brakeTorque, 0.0f);
}

TEST(MotorbikeController, TopSpeedCutsTheMotor) {
    MotorbikeRig rig;
    // The limit is compared with the forward speed in m/s, not with the published figure, which
    // would already read 16.2 at this speed.
    rig.controller->topSpeed = 6;
    rig.world.input().setAxis("Vertical", 1);
    rig.run(5.0f);
    EXPECT_LT(rig.forwardSpeed(), 6.5f);
    EXPECT_GT(rig.forwardSpeed(), 5.0f);
}

// The half second without input lets the bike come to rest, so pulling back finds no forward
// motion to brake and goes straight into reverse.
TEST(MotorbikeController, ReverseShowsGearMinusOne) {
    MotorbikeRig rig;
    rig.run(0.5f);
    rig.world.input().setAxis("Vertical", -1);
    rig.run(2.0f);
    EXPECT_LT(rig.forwardSpeed(), -1.0f);
    EXPECT_EQ(rig.controller->currentGear, -1);
}

TEST(MotorbikeController, EachInputModeSteersWithItsOwnAxis) {
    struct Case {
        BikeInputMode mode;
        const char* axis;
        bool turns;
    };
    // Each mode is tried with its own axis and with the other one, which must leave the heading
    // unchanged.
    const Case cases[] = {
        {BikeInputMode::simple, "Horizontal", true},
        {BikeInputMode::simple, "Tilt", false},
        {BikeInputMode::tilt, "Tilt", true},
        {BikeInputMode::tilt, "Horizontal", false},
    };
    for (const Case& c : cases) {
        MotorbikeRig rig;
        rig.controller->inputMode = c.mode;
        rig.world.input().setAxis("Vertical", 1);
        // The bike has to be rolling before it is steered, since turned wheels do not change the
        // heading at a standstill.
        rig.run(1.0f);
        rig.world.input().setAxis(c.axis, 1);
        rig.run(1.5f);
        // Right is a positive yaw; the bike stays upright through the turn.
        const float yaw = math::wrapDegrees(rig.yaw() + 180.0f) - 180.0f;
        if (c.turns)
            EXPECT_GT(yaw, 10.0f) << c.axis;
        else
            EXPECT_NEAR(yaw, 0.0f, 0.5f) << c.axis;
        EXPECT_LT(rig.tilt(), 0.01f) << c.axis;
    }
}

TEST(MotorbikeController, ReappliesItsConstraintsEveryPhysicsStep) {
    MotorbikeRig rig;
    rig.run(0.5f);
    rig.world.input().setAxis("Vertical", 1);
    rig.run(0.5f);
    // A reset freezes the whole body; the controller takes its own constraints back at the
    // next step, so the bike keeps driving.
    rig.body->constraints = RigidbodyConstraints::FreezeAll;
    rig.world.step(0.02f);
    // The exact comparison matters: rotation about Y stays free so the bike can steer, and no
    // position axis may remain frozen.
    EXPECT_EQ(rig.body->constraints, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    // Taken after the freeze, so the gain measured below comes from driving under the restored
    // constraints.
    const float before = rig.forwardSpeed();
    rig.run(0.5f);
    EXPECT_GT(rig.forwardSpeed(), before);
}

TEST(MotorbikeController, CrashCutsTheMotorUntilCleared) {
    MotorbikeRig rig;
    rig.world.input().setAxis("Vertical", 1);
    rig.run(1.5f);
    rig.controller->crash = true;
    rig.run(2.0f);
    // The throttle is still held at 1 all this time, so the stop comes from the crash flag alone.
    EXPECT_LT(rig.forwardSpeed(), 0.5f);
    EXPECT_EQ(rig.rear->motorTorque, 0.0f);
    rig.controller->crash = false;
    // No new input is given; clearing the flag is enough for the held throttle to take effect
    // again.
    rig.run(1.0f);
    EXPECT_GT(rig.forwardSpeed(), 2.0f);
}

TEST(MotorbikeController, WritesTheBoostKeyEveryFrame) {
    MotorbikeRig rig;
    rig.controller->boostPrefKey = "Boost";
    PrefStore& prefs = rig.world.prefs();
    // One frame without the key pressed must already create the entry with 0, so a reader finds a
    // value before the first boost.
    rig.world.step(MotorbikeRig::kFrame);
    EXPECT_TRUE(prefs.hasKey("Boost"));
    EXPECT_EQ(prefs.getInt("Boost"), 0);
    rig.world.input().setKey(Key::LeftShift, true);
    rig.world.step(MotorbikeRig::kFrame);
    EXPECT_EQ(prefs.getInt("Boost"), 1);
    EXPECT_TRUE(rig.controller->boosting);
    // Written at time scale 0 too, and dropped while crashed.
    rig.world.setTimeScale(0);
    rig.controller->crash = true;
    // The stored value was 1 and the key is still held, so a 0 here proves both that the write
    // happens while time stands still and that a crash overrides the key.
    rig.world.step(MotorbikeRig::kFrame);
    EXPECT_EQ(prefs.getInt("Boost"), 0);
    rig.controller->crash = false;
    rig.world.input().setKey(Key::LeftShift, false);
    rig.world.step(MotorbikeRig::kFrame);
    EXPECT_EQ(prefs.getInt("Boost"), 0);
}

// Both runs have the same limits and throttle and differ only in the held key. Ending above 10 is
// out of reach under the ordinary limit of 8, so the second run must have used the boost limit of
// 12.
TEST(MotorbikeController, BoostPullsHarderAndFurther) {
    float speeds[2];
    for (int boost = 0; boost < 2; ++boost) {
        MotorbikeRig rig;
        rig.controller->topSpeed = 8;
        rig.controller->boostTopSpeed = 12;
        rig.world.input().setKey(Key::LeftShift, boost == 1);
        rig.world.input().setAxis("Vertical", 1);
        rig.run(5.0f);
        speeds[boost] = rig.forwardSpeed();
    }
    EXPECT_LT(speeds[0], 8.5f);
    EXPECT_GT(speeds[1], 10.0f);
}

// The boost itself does not depend on the preference: with boostPrefKey left at its default the
// flag is still raised.
TEST(MotorbikeController, NoBoostKeyWritesNothing) {
    MotorbikeRig rig;
    rig.world.input().setKey(Key::LeftShift, true);
    rig.run(0.1f);
    EXPECT_TRUE(rig.controller->boosting);
    EXPECT_FALSE(rig.world.prefs().hasKey("NOS"));
}

}  // namespace
}  // namespace pw::test
