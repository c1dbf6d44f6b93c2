// The car's drivetrain: the two shift tests, the engine pitch, the GearRatio content rule, and
// the shipped car climbing through its gears on real wheel colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneLoadError.h"
#include "platform/scene/SceneManager.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/wheelMove.h"

namespace pw::test {
namespace {

// Engine rpm in a gear is the wheel rpm times that gear's ratio, so 800 rpm at the wheel means
// 3200 in gear 0 and 800 in gear 3. Changing a ratio here changes the expected gear in the shift
// table.
const std::vector<float> kRatios{4, 3, 2, 1};  // the usual descending box

// One call to shiftedGear. Gears are zero-based indexes into kRatios. The engine rpm decides
// whether a shift is wanted, and the wheel rpm decides where it lands, so a row may pair values
// that no real gear would produce.
struct ShiftCase {
    const char* name;
    int32_t gear;
    float engineRpm, wheelRpm;
    int32_t expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages. It has to stay in the same namespace as ShiftCase, or the parameter is printed
// as raw bytes.
void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << c.name;
}

class Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shift, PicksTheGearBothTestsAskFor) {
    const ShiftCase& c = GetParam();
    // The limits are inclusive: exactly 3000 already asks for a higher gear, and exactly 1000 for
    // a lower one. With 400 at the wheel the gears give 1600, 1200, 800 and 400, so the downshift
    // lands on index 1.
    EXPECT_EQ(PlayerCar::shiftedGear(kRatios, c.gear, c.engineRpm, c.wheelRpm, 3000, 1000), c.expected);
}

// Max 3000, min 1000, ratios 4 3 2 1.
INSTANTIATE_TEST_SUITE_P(Cases, Shift,
                         ::testing::Values(ShiftCase{"StandstillKeepsTheGear", 2, 0, 0, 2},
                                           ShiftCase{"RollingBackKeepsTheGear", 1, -800, -400, 1},
                                           ShiftCase{"BetweenTheLimitsNoShift", 0, 2000, 500, 0},
                                           // 800 rpm at the wheel: 3200 in first, 2400 in second.
                                           ShiftCase{"UpshiftToTheLowestGearUnderMax", 0, 3200, 800, 1},
                                           // 1400: 5600, 4200, 2800 - skips to third.
                                           ShiftCase{"UpshiftSkipsGears", 0, 5600, 1400, 2},
                                           ShiftCase{"ExactlyMaxScansUp", 0, 3000, 750, 1},
                                           // 3500 at the wheel: even top gear is over the max; stay, no wrap.
                                           ShiftCase{"NoGearUnderMaxStays", 3, 3500, 3500, 3},
                                           // 300: 1200, 900, 600, 300 above 1000 only in first.
                                           ShiftCase{"DownshiftToTheHighestGearOverMin", 3, 300, 300, 0},
                                           // 450: 1800, 1350, 900 - second is the highest over the minimum.
                                           ShiftCase{"DownshiftMayKeepSeveralGears", 3, 900, 450, 1},
                                           ShiftCase{"ExactlyMinScansDown", 3, 1000, 400, 1},
                                           // The engine rpm says shift up, but the left wheel decides which gear.
                                           ShiftCase{"LeftWheelDecides", 0, 3100, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected values fit one plus the size of rpm over maximum, capped at 2. A reversed engine at
// -1500 of 3000 sounds like 1500, giving 1.5, and 4500 would give 2.5 without the cap.
TEST(PlayerCar, EnginePitchRunsFromOneToTwo) {
    EXPECT_FLOAT_EQ(PlayerCar::enginePitch(0, 3000), 1);
    EXPECT_FLOAT_EQ(PlayerCar::enginePitch(1500, 3000), 1.5f);
    EXPECT_FLOAT_EQ(PlayerCar::enginePitch(-1500, 3000), 1.5f);
    EXPECT_FLOAT_EQ(PlayerCar::enginePitch(4500, 3000), 2);
}

TEST(PlayerCar, AnEmptyOrMissingGearRatioFailsTheLoadNamingFileAndField) {
    // The three ways to have no usable ratios: an empty list, a component whose fields leave it
    // out, and a component with no fields at all. The path names GearRatio even where the key is
    // absent from the text.
    const std::vector<std::pair<std::string, std::string>> bad{
        {R"({"objects": [{"name": "Car", "components": [{"type": "PlayerCar", "fields": {"GearRatio": []}}]}]})",
         "/objects/0/components/0/fields/GearRatio"},
        {R"({"objects": [{"name": "Car", "components": [{"type": "PlayerCar", "fields": {"EngineTorque": 300}}]}]})",
         "/objects/0/components/0/fields/GearRatio"},
        {R"({"objects": [{"name": "Car", "components": [{"type": "PlayerCar"}]}]})",
         "/objects/0/components/0/fields/GearRatio"},
    };
    for (const auto& [text, path] : bad) {
        SCOPED_TRACE(text);
        // A new world for each text, so the check for empty roots below sees only what this one
        // load left behind.
        World world;
        SceneManager& scenes = world.system<SceneManager>();
        scenes.setContentRoot(PARKWAY_CONTENT_DIR);
        // A plain try block instead of EXPECT_THROW, because the file and path carried by the
        // exception are checked too. ADD_FAILURE is reached only when the load wrongly succeeds.
        try {
            scenes.buildSceneNow(text, "scenes/car.json", 3);
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/car.json");
            EXPECT_EQ(e.jsonPath(), path);
        }
        // A failed load must leave nothing half built: the car object was named in the text, yet
        // no root may remain.
        EXPECT_TRUE(world.roots().empty());
    }
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    // The rule is only that the list isn't empty; a box with a single gear loads.
    EXPECT_NO_THROW(scenes.buildSceneNow(
        R"({"objects": [{"name": "Car", "components": [{"type": "PlayerCar", "fields": {"GearRatio": [3]}}]}]})",
        "scenes/car.json", 3));
}

TEST(PlayerCar, TheShippedCarClimbsThroughItsGearsWithThePitchInRange) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    const GameObject& model = scenes.loadTemplate("prefabs/player-car.json");
    GameObject& ground = world.createObject("Ground");
    // The box is one unit high and centred at -0.5, so its top is the plane y = 0. Its half length
    // of 1000 leaves room for the long drive along z.
    ground.addComponent<BoxCollider>().size = {2000, 1, 2000};
    ground.transform().setPosition({0, -0.5f, 0});
    GameObject& car = world.instantiate(model, {0, 0.3f, 0}, math::identity());
    auto* drive = car.getComponent<PlayerCar>();
    auto* body = car.getComponent<Rigidbody>();
    auto* engine = car.getComponent<AudioSource>();
    // The pointers are used without further checks below, so a template lacking one of these
    // components has to end the test here.
    ASSERT_TRUE(drive && body && engine);
    // Read before the first step, while the centre is still the computed one. Taken later, it
    // would already include the shift that is measured against it.
    const Vec3 computed = body->centerOfMass();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
    };
    // One second without input lets the car drop from 0.3 and settle, so the first gear and idle
    // pitch are those of a car at rest.
    step(60);
    EXPECT_EQ(drive->CurrentGear, 0);
    EXPECT_NEAR(engine->pitch, 1, 0.02f);
    // Moved down and forward from the computed centre (the template keeps it computed).
    EXPECT_NEAR(body->centerOfMass().y, computed.y - 1, 1e-3f);
    EXPECT_NEAR(body->centerOfMass().z, computed.z + 0.25f, 1e-3f);

    world.input().setAxis("Vertical", 1);
    // The peak is kept instead of the final gear, because the car may shift down again before the
    // 20 seconds (1200 frames) are over.
    int highest = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        step(1);
        highest = std::max(highest, drive->CurrentGear);
        // Checked after each frame, since a brief jump during a shift would be missed at the end.
        // ASSERT stops at the first bad frame instead of reporting hundreds.
        ASSERT_GE(engine->pitch, 1.0f);
        ASSERT_LE(engine->pitch, 2.0f);
    }
    EXPECT_GE(highest, 3);
    EXPECT_GT(car.transform().position().z, 50);
    // Throttle is still full, so the wheel gets the whole engine torque divided by the ratio of
    // the gear now engaged. For example, 300 at a ratio of 3 would be 100.
    EXPECT_FLOAT_EQ(drive->FrontLeftWheel->motorTorque,
                    drive->EngineTorque / drive->GearRatio[static_cast<size_t>(drive->CurrentGear)]);

    world.input().setAxis("Horizontal", -1);
    step(1);
    // One frame is enough for the full angle, so steering isn't smoothed, and both front wheels
    // turn equally.
    EXPECT_FLOAT_EQ(drive->FrontLeftWheel->steerAngle, -10);
    EXPECT_FLOAT_EQ(drive->FrontRightWheel->steerAngle, -10);
}

// The brake share is the size of the throttle when it opposes the motion: -0.5 at speed 10 gives
// 0.5. Throttle along the motion, or none while rolling, gives 0.
TEST(PlayerCar, BrakeShareTable) {
    struct Row {
        float throttle, speed, share;
    };
    // Near standstill the rule changes. At speed 0.2, no throttle gives 1 and holds the car, while
    // full throttle either way gives 0 so that it can pull away. A throttle of 0.02 still counts
    // as none.
    const Row rows[] = {{-1, 10, 1}, {-0.5f, 10, 0.5f}, {1, 10, 0},    {0, 10, 0},    {1, -5, 1},
                        {-1, -5, 0}, {0, 0.2f, 1},      {0.02f, 0, 1}, {-1, 0.2f, 0}, {1, 0.2f, 0}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(PlayerCar::brakeShare(r.throttle, r.speed), r.share) << r.throttle << " at " << r.speed;
}

TEST(PlayerCar, TheShippedCarBrakesToAStopHoldsThereAndReversesFromIt) {
    World world;
    SceneManager& scenes = world.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    const GameObject& model = scenes.loadTemplate("prefabs/player-car.json");
    GameObject& ground = world.createObject("Ground");
    ground.addComponent<BoxCollider>().size = {2000, 1, 2000};
    ground.transform().setPosition({0, -0.5f, 0});
    GameObject& car = world.instantiate(model, {0, 0.3f, 0}, math::identity());
    auto* body = car.getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    // The frame count is truncated, so half a second is 30 steps.
    auto seconds = [&](float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.step(1.0f / 60);
    };
    // Signed speed along the car's own heading: negative means it is backing up, which the length
    // of the velocity couldn't show.
    auto forward = [&] { return glm::dot(body->velocity(), car.transform().forward()); };
    seconds(1);
    world.input().setAxis("Vertical", 1);
    seconds(6);
    // Without real speed the braking part would pass at once and prove nothing.
    ASSERT_GT(forward(), 10);
    // Full reverse input at speed is the brake: the car stops within a few seconds, not reverses.
    world.input().setAxis("Vertical", -1);
    float slowest = forward();
    // The loop ends on the first frame at or below standstill speed. The limit of 480 frames makes
    // a car that never stops fail the check below instead of hanging the test.
    for (int i = 0; i < 8 * 60 && forward() > PlayerCar::kStandstill; ++i) {
        world.step(1.0f / 60);
        slowest = std::min(slowest, forward());
    }
    EXPECT_LE(forward(), PlayerCar::kStandstill);
    // Catches a last braking frame that carries the car through zero into reverse.
    EXPECT_GT(slowest, -PlayerCar::kStandstill);
    // Foot off: it stays where it stopped.
    world.input().setAxis("Vertical", 0);
    // Half a second for the body to settle before the position is recorded; the five seconds after
    // it would reveal slow creeping.
    seconds(0.5f);
    const Vec3 stopped = car.transform().position();
    seconds(5);
    EXPECT_LT(glm::distance(car.transform().position(), stopped), 0.05f);
    // From a standstill, reverse input backs the car up.
    world.input().setAxis("Vertical", -1);
    // The same input that braked the car now drives it, because it starts from a standstill.
    seconds(2);
    EXPECT_LT(forward(), -1);
}

TEST(wheelMove, SetsTheFourWheelsToAnAbsoluteAngleOfThePhysicsClock) {
    World world;
    GameObject& car = world.createObject("Car");
    std::vector<GameObject*> wheels;
    // One wheel more than the script turns; the fifth shows that the rest of the list is left
    // alone.
    for (int i = 0; i < 5; ++i) wheels.push_back(&world.createObject("W" + std::to_string(i), &car));
    auto& spin = car.addComponent<wheelMove>();
    spin.WheelSpeed = 90;
    for (GameObject* w : wheels) spin.Wheels.emplace_back(w);
    wheels[0]->transform().setLocalEulerAngles({0, 45, 0});  // overwritten, not added to
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);      // 0.5 s: 25 steps of 0.02
    EXPECT_NEAR(world.fixedTime(), 0.5, 1e-6);
    for (int i = 0; i < 4; ++i) {
        // 90 degrees a second for 0.5 s is 45 degrees about the x axis. Two axes are compared
        // because one alone would hide a turn around itself.
        const Quat q = wheels[static_cast<size_t>(i)]->transform().localRotation();
        EXPECT_NEAR(math::angle(q * math::kUp, math::fromEuler({45, 0, 0}) * math::kUp), 0, 0.05f) << i;
        EXPECT_NEAR(math::angle(q * math::kForward, math::fromEuler({45, 0, 0}) * math::kForward), 0, 0.05f) << i;
    }
    EXPECT_NEAR(math::angle(wheels[4]->transform().localRotation() * math::kForward, math::kForward), 0, 1e-4f);
}

}  // namespace
}  // namespace pw::test
