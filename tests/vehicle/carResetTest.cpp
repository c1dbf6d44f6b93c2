// Putting the vehicle back: the nearest-point rule, the 2 s before the vehicle is known, key F,
// and the zones that change the vehicle's physics.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/carReset.h"

namespace pw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The expected result is an index into the points, or no value when none qualifies.
struct NearestCase {
    const char* name;
    std::vector<Vec3> points;
    Vec3 from;
    std::optional<size_t> chosen;
};

void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

class NearestPoint : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestPoint, PicksTheClosestAndTheEarlierOnATie) {
    const NearestCase& c = GetParam();
    // Distance is three-dimensional. From height 29, the point at height 30 is about 1.4 away and
    // the one at the origin 29, although the origin is nearer on the ground plane. A tie keeps the
    // lower index, so a later point must be strictly closer to win.
    EXPECT_EQ(carReset::nearestPoint(c.points, c.from), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestPoint,
    ::testing::Values(NearestCase{"Closest", {{0, 0, 0}, {10, 0, 0}, {4, 0, 0}}, {5, 0, 0}, 2},
                      NearestCase{"TieKeepsEarlier", {{0, 0, 10}, {0, 0, -10}, {10, 0, 0}}, {0, 0, 0}, 0},
                      NearestCase{"TieLaterPairKeepsEarlier", {{50, 0, 0}, {0, 3, 0}, {0, -3, 0}}, {0, 0, 0}, 1},
                      NearestCase{"UsesHeightToo", {{0, 0, 0}, {0, 30, 1}}, {0, 29, 0}, 1},
                      NearestCase{"Empty", {}, {0, 0, 0}, std::nullopt},
                      NearestCase{"BeyondTheSearchRange", {{2e10f, 0, 0}}, {0, 0, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A flat ground, a set of reset points, a carReset on its own object and a vehicle that is never
// handed to it, so the component has to find the vehicle itself.
struct ResetRig {
    World world;
    GameObject& points = world.createUnbuilt("ResetPoints");
    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    carReset* reset = nullptr;

    // Each pair is a position and a heading in degrees about the vertical axis. An empty list
    // leaves the parent without children.
    explicit ResetRig(const std::vector<std::pair<Vec3, float>>& at) {
        GameObject& ground = world.createObject("Ground");
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
        ground.transform().setPosition({0, -0.5f, 0});
        for (size_t i = 0; i < at.size(); ++i) {
            GameObject& p = world.createUnbuilt("P" + std::to_string(i), &points);
            p.transform().setPositionAndRotation(at[i].first, math::fromEuler({0, at[i].second, 0}));
        }
        // Built inactive so that resetParent is set before the component comes alive in
        // activateTrees.
        GameObject& holder = world.createUnbuilt("CarReset");
        reset = &holder.addComponent<carReset>();
        reset->resetParent = &points;
        world.activateTrees({&points, &holder});
        vehicle = &world.createObject("Vehicle");
        vehicle->setTag("Player");
        vehicle->addComponent<BoxCollider>().size = {1, 1, 2};
        body = &vehicle->addComponent<Rigidbody>();
        body->mass = 200;
        // The box is one unit high, so a centre at 0.5 rests exactly on the ground and the vehicle
        // neither drops nor gets pushed out.
        Physics::moveObject(*vehicle, {0, 0.5f, 0}, math::identity());
    }
    void run(float seconds) {
        // The added half rounds to the nearest frame; plain truncation could lose a step when the
        // division lands just under a whole number.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    // Takes two frames, one with the key down and one with it up, so the next call is a new press.
    // Results are therefore read one frame after the reset.
    void pressF() {
        world.input().setKey(Key::F, true);
        world.step(kFrame);
        world.input().setKey(Key::F, false);
        world.step(kFrame);
    }
};

TEST(carReset, KeyFDoesNothingInTheFirstTwoSecondsThenPutsTheVehicleOnTheNearestPoint) {
    ResetRig rig({{{0, 0.5f, 100}, 0}, {{30, 0.5f, 20}, 90}, {{-60, 0.5f, 0}, 180}});
    rig.body->setVelocity({0, 0, 8});
    rig.run(0.5f);
    ASSERT_EQ(rig.reset->resetArray.size(), 3u);
    rig.pressF();
    EXPECT_FALSE(rig.reset->closestTransform);
    EXPECT_GT(rig.vehicle->transform().position().z, 3.0f);  // still rolling where it was

    // With the half second and the two key frames this makes about 2.13 s, just past the wait.
    rig.run(1.6f);
    ASSERT_TRUE(rig.reset->car);
    // Gives the body speed again, so the later check shows that the reset removed it and not
    // friction.
    rig.body->setVelocity({0, 0, 8});
    rig.pressF();
    EXPECT_EQ(rig.reset->closestTransform.get(), rig.world.find("ResetPoints/P1"));
    EXPECT_NEAR(rig.vehicle->transform().position().x, 30, 0.3f);
    EXPECT_NEAR(rig.vehicle->transform().position().z, 20, 0.3f);
    // The vehicle takes the point's heading as well as its position.
    EXPECT_NEAR(rig.vehicle->transform().eulerAngles().y, 90, 0.5f);
    EXPECT_LT(glm::length(rig.body->velocity()), 0.5f);  // stopped there, not thrown on
    // The body is still fully frozen one frame after the reset, which holds it on the point.
    EXPECT_EQ(rig.body->constraints, RigidbodyConstraints::FreezeAll);
}

TEST(carReset, WithoutResetPointsTheVehicleStaysWhereItIs) {
    ResetRig rig({});
    // Past the wait, so the key is live and the lack of points is the only reason nothing happens.
    rig.run(2.1f);
    // Moved off its starting place, so a reset to the origin would show.
    Physics::moveObject(*rig.vehicle, {5, 0.5f, 5}, math::identity());
    rig.pressF();
    EXPECT_FALSE(rig.reset->closestTransform);
    EXPECT_NEAR(rig.vehicle->transform().position().x, 5, 0.01f);
}

// A carReset on the vehicle itself resets when its own object falls into a "FallDetector".
TEST(carReset, ItsOwnObjectTouchingAFallDetectorResets) {
    World world;
    GameObject& points = world.createUnbuilt("ResetPoints");
    GameObject& p = world.createUnbuilt("P0", &points);
    p.transform().setPosition({0, 5, 0});
    world.activateTree(points);
    GameObject& zone = world.createObject("FallZone");
    zone.setTag("FallDetector");
    auto& box = zone.addComponent<BoxCollider>();
    // A trigger lets the vehicle fall into the zone instead of landing on it.
    box.isTrigger = true;
    box.size = {50, 2, 50};
    zone.transform().setPosition({0, -40, 0});  // reached after the 2 s it takes to know the car
    // Kept inactive until its tag, body and resetParent are all in place.
    GameObject& vehicle = world.createUnbuilt("Vehicle");
    vehicle.setTag("Player");
    vehicle.transform().setPosition({10, 0, 0});
    vehicle.addComponent<BoxCollider>();
    vehicle.addComponent<Rigidbody>();
    auto& reset = vehicle.addComponent<carReset>();
    reset.resetParent = &points;
    world.activateTree(vehicle);
    // Stops on the frame that picks a point, before the vehicle can fall far from it. Falling
    // about 39 units takes some 2.8 s under normal gravity, within the limit of 240 frames, or 4
    // s.
    for (int i = 0; i < 240 && !reset.closestTransform; ++i) world.step(kFrame);
    ASSERT_EQ(reset.closestTransform.get(), &p);
    // Height 5 can only come from the point: the vehicle started at 0 and had fallen to nearly
    // -40.
    EXPECT_NEAR(vehicle.transform().position().y, 5, 0.2f);
}

}  // namespace
}  // namespace pw::test
