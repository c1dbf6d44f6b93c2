// The car kit's truck controller on a real Bullet world: the engine start, the gearbox, brakes
// and reverse, the steering sources, the pedals, and a trailer really towed through a turn.
#include <gtest/gtest.h>

#include "CarRig.h"
#include "platform/input/Input.h"

namespace pw::test {
namespace {

// Each row gives the gear, the rpm and the gear wanted, with upshift at 2200, downshift at 1100
// and five gears. In gear 2 at 2300 rpm the answer is 3, while gear 5 at 2600 stays in 5 because
// nothing lies above it. A gear outside the range is pulled back into it: 9 becomes 5 and 0
// becomes 1.
TEST(CarGearbox, ShiftsOneGearAtATimeInsideItsBand) {
    struct Case {
        int32_t gear;
        float rpm;
        int32_t expected;
    };
    const Case cases[] = {{1, 800, 1},  {1, 2300, 2}, {2, 2300, 3}, {5, 2600, 5},
                          {3, 1000, 2}, {1, 500, 1},  {9, 1500, 5}, {0, 1500, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CarController::autoShift(c.gear, c.rpm, 2200, 1100, 5), c.expected) << c.gear << " at " << c.rpm;
    EXPECT_EQ(CarController::autoShift(3, 5000, 2200, 1100, 0), 1);  // no gears: one
}

// The lock goes linearly from 35 degrees at rest to 10 at 80 and stays there beyond it. At 40,
// halfway, it is 35 - 0.5 * 25 = 22.5, and the sign of the speed makes no difference, so reversing
// narrows it too.
TEST(CarSteering, TheLockNarrowsWithSpeed) {
    EXPECT_FLOAT_EQ(CarController::steerLimit(0, 35, 10, 80), 35);
    EXPECT_FLOAT_EQ(CarController::steerLimit(40, 35, 10, 80), 22.5f);
    EXPECT_FLOAT_EQ(CarController::steerLimit(-40, 35, 10, 80), 22.5f);
    EXPECT_FLOAT_EQ(CarController::steerLimit(200, 35, 10, 80), 10);
}

TEST(CarController, DrivesOnlyOnceTheKitHasStartedTheEngine) {
    CarRig rig;
    rig.run(1);
    rig.world.input().setAxis("Vertical", 1);
    rig.run(2);
    EXPECT_LT(std::abs(rig.forwardKmh()), 1.0f);  // engine off: the parking brake holds it
    EXPECT_EQ(rig.controller->engineRPM, 0);

    // The pedal moves from the rig's 600 to 610 before the engine start, which proves that
    // UIKitControls() records the rest position at the moment it is called.
    rig.brakePedal->transform().setLocalPosition({1040, 610, 0});
    rig.controller->UIKitControls();
    EXPECT_TRUE(rig.controller->engineOn);
    EXPECT_EQ(rig.controller->brakePedalRestPosition, Vec3(1040, 610, 0));
    rig.run(6);
    EXPECT_GT(rig.forwardKmh(), 20.0f);
    EXPECT_GT(rig.controller->currentGear, 1);
    EXPECT_GE(rig.controller->engineRPM, rig.controller->idleRPM);
    EXPECT_LE(rig.controller->engineRPM, rig.controller->maxRPM + 1);
    EXPECT_NEAR(rig.controller->speed, rig.forwardKmh(), 0.5f);
}

TEST(CarController, PullingBackBrakesThenReversesAndThePedalShowsIt) {
    CarRig rig;
    rig.controller->UIKitControls();
    rig.world.input().setAxis("Vertical", 1);
    rig.run(4);
    const float cruising = rig.forwardKmh();
    ASSERT_GT(cruising, 15.0f);
    rig.world.input().setAxis("Vertical", -1);
    rig.run(0.5f);
    EXPECT_GT(rig.controller->brake, 0.9f);
    EXPECT_EQ(rig.controller->throttle, 0);
    // The pedal travels towards larger y when pressed, measured from the rest position recorded at
    // the engine start.
    EXPECT_GT(rig.brakePedal->transform().localPosition().y, rig.controller->brakePedalRestPosition.y + 5);
    EXPECT_LT(rig.forwardKmh(), cruising - 5);
    rig.run(5);
    EXPECT_EQ(rig.controller->currentGear, -1);
    EXPECT_LT(rig.forwardKmh(), -3.0f);
    EXPECT_GE(rig.forwardKmh(), -rig.controller->reverseSpeed - 2);
}

TEST(CarController, TheSchemeFlagsPickTheSteeringSource) {
    struct Case {
        bool tilt, wheel;
        float expected;
    };
    // The three axes hold different values, so the resulting steer tells which source was read.
    // With both flags set the tilt value -1 wins over the wheel's 0.5.
    const Case cases[] = {{false, false, 1.0f}, {false, true, 0.5f}, {true, false, -1.0f}, {true, true, -1.0f}};
    for (const Case& c : cases) {
        CarRig rig;
        rig.controller->steeringWheelAxis = "Wheel";
        rig.world.input().setAxis("Horizontal", 1);
        rig.world.input().setAxis("Wheel", 0.5f);
        rig.world.input().setAxis("Tilt", -1);
        rig.controller->useAccelerometerForSteering = c.tilt;
        rig.controller->steeringWheelControl = c.wheel;
        rig.run(0.1f);
        EXPECT_FLOAT_EQ(rig.controller->steer, c.expected) << c.tilt << c.wheel;
        // The engine is never started here, so the truck stands still, the full lock applies, and
        // steering has to work without the engine.
        EXPECT_NEAR(rig.controller->steerWheels[0]->steerAngle, c.expected * rig.controller->maxSteerAngle, 0.5f);
    }
}

TEST(CarTrailer, IsTowedOnItsHitchAndSwingsOutInATurn) {
    CarRig rig(true);
    rig.run(0.1f);
    // It left the truck's hierarchy and hangs on the truck's body.
    EXPECT_EQ(rig.trailer->parent(), nullptr);
    ASSERT_TRUE(rig.hitch->isBuilt());
    EXPECT_EQ(rig.hitch->connectedBody.get(), rig.body);
    rig.run(1);
    rig.controller->UIKitControls();
    rig.world.input().setAxis("Vertical", 0.6f);
    rig.run(5);
    const float gap = glm::length(rig.trailer->transform().position() - rig.truck->transform().position());
    // The trailer was placed 7.5 behind the truck's origin, so on a straight pull the hitch must
    // hold that distance.
    EXPECT_NEAR(gap, 7.5f, 0.3f);
    EXPECT_GT(rig.trailer->transform().position().z, 10.0f);  // towed, not left behind
    rig.world.input().setAxis("Horizontal", 1);
    float widest = 0;
    // The angle is sampled every 0.1 s for 3 s and the largest kept, since the swing may peak and
    // fall back before the end.
    for (int i = 0; i < 30; ++i) {
        rig.run(0.1f);
        widest = std::max(widest, std::abs(rig.trailer->getComponent<TowedTrailer>()->hitchAngle));
    }
    EXPECT_GT(widest, 10.0f);
    const float stillCoupled = glm::length(rig.trailer->transform().position() - rig.truck->transform().position());
    // The hitch lies 3.2 behind the truck's origin and 4.3 ahead of the trailer's. Folding can
    // only bring the two origins closer than 7.5, so a larger gap would mean a stretched or broken
    // joint.
    EXPECT_LT(stillCoupled, 7.8f);
    EXPECT_GT(stillCoupled, 6.0f);
}

}  // namespace
}  // namespace pw::test
