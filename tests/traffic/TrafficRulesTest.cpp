// Car generation along paths, junction signals, the waypoint chain and the brake zone.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/physics/PhysicsFixture.h"
#include "traffic/BrakeZone.h"
#include "traffic/ControllerTraffic.h"
#include "traffic/TrafficController.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPaths.h"
#include "traffic/WayPoint.h"

namespace pw::test {
namespace {

// Fifty steps make one second of game time, so waits written in hundredths of a second can be
// resolved to single steps.
constexpr float kFrame = 1.0f / 50;
void run(World& world, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
}

// Total time after each advance is 0.02, 1.00, 1.04 and 3.04 s. The first frame releases one car
// per path; the second cars follow at delays of 1, 2 and 3 s, so the count goes 3, 3, 4, 6.
TEST(TrafficManager, EachPathReleasesItsCarsOneDelayApartOnItsOwnRoute) {
    World world;
    GameObject& templ = world.createUnbuilt("CarTemplate");
    templ.addComponent<AICarDriver>();
    // The template carries an AICarDriver too, yet the counts below expect released copies only,
    // so it must not turn up in the object search.
    world.makeTemplate(templ);
    GameObject& manager = world.createObject("Traffic");
    auto& m = manager.addComponent<TrafficManager>();
    std::vector<GameObject*> routes;
    for (int i = 0; i < 3; ++i) {
        GameObject& route = world.createObject("Route" + std::to_string(i));
        world.createObject("P", &route);
        routes.push_back(&route);
        GameObject& start = world.createObject("Start" + std::to_string(i));
        start.transform().setPosition({10.0f * i, 0, 0});
        GameObject& pathObject = world.createObject("Path" + std::to_string(i), &manager);
        auto& p = pathObject.addComponent<TrafficPaths>();
        p.TrafficPath = &route;
        p.TrafficCars = {&templ, &templ};  // one template shared by every path
        p.PathStartPos = &start;
        // Delays of 1, 2 and 3 s keep the second releases apart, so a timer shared between the
        // paths would show up in the counts.
        p.Delay = 1.0f + i;
        m._TrafficPaths.emplace_back(&p);
    }
    // Searches the world afresh on each call. The indexed checks rely on results coming in release
    // order: 0 to 2 are the first cars of paths 0 to 2, and 3 to 5 the second ones.
    auto cars = [&] { return world.findObjectsOfType<AICarDriver>(); };
    world.step(kFrame);
    ASSERT_EQ(cars().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cars()[i]->waypointContainer.get(), routes[i]);
        EXPECT_NEAR(cars()[i]->transform().position().x, 10.0f * i, 1e-4);
    }
    // With the single frame above this reaches 1.00 s, the last moment at which no second car may
    // have appeared.
    run(world, 0.98f);
    EXPECT_EQ(cars().size(), 3u);
    run(world, 0.04f);  // path 0's Delay of 1 s has passed
    EXPECT_EQ(cars().size(), 4u);
    run(world, 2.0f);
    ASSERT_EQ(cars().size(), 6u);
    EXPECT_EQ(cars()[3]->waypointContainer.get(), routes[0]);
    EXPECT_EQ(cars()[5]->waypointContainer.get(), routes[2]);
}

// The clock is read at 0.9, 1.1, 9.9 and 10.1 s, just either side of the first two changes, and
// then at 19.1 s.
TEST(TrafficSignals, TwoPhaseSignalOpensAtOneTenAndNineteenSeconds) {
    World world;
    GameObject& straight = world.createObject("StraightGreen");
    GameObject& turn = world.createObject("TurnGreen");
    turn.setActive(false);
    auto& c = world.createObject("Signal").addComponent<TrafficController>();
    c.Straight = {&straight};
    c.Turn = {&turn};
    // The two arrays ending in 1 hold the opposite light to their namesakes, so each light is
    // listed twice and a phase change can light one and darken the other.
    c.Straight1 = {&turn};
    c.Turn1 = {&straight};
    // Both lights start dark, so the check at 0.9 s can tell an untouched signal from one that
    // opened at once.
    straight.setActive(false);
    LogCapture log;
    run(world, 0.9f);
    EXPECT_FALSE(straight.activeSelf());  // the scene's own states until the first phase
    run(world, 0.2f);
    EXPECT_TRUE(straight.activeSelf());
    EXPECT_TRUE(log.contains("Straight Road is Opened"));
    run(world, 8.8f);  // 9.9 s
    EXPECT_TRUE(straight.activeSelf());
    run(world, 0.2f);
    EXPECT_TRUE(turn.activeSelf());
    EXPECT_FALSE(straight.activeSelf());
    EXPECT_TRUE(log.contains("Turn Road is Opened"));
    // Paused, the phase holds.
    world.setTimeScale(0);
    // Twenty seconds of steps is longer than the nine-second phase, so a timer that ignored the
    // time scale would have changed the lights by now.
    run(world, 20);
    EXPECT_TRUE(turn.activeSelf());
    world.setTimeScale(1);
    run(world, 9.0f);  // 19.1 s of game time
    EXPECT_TRUE(straight.activeSelf());
    EXPECT_FALSE(turn.activeSelf());
}

// Samples at 1.1, 11.1, 21.1, 31.1 and 41.1 s, a tenth of a second after each expected change, and
// ends one full round later on the first light.
TEST(TrafficSignals, FourPhaseSignalRotatesBackLeftForwardRight) {
    World world;
    const char* names[] = {"Back", "Left", "Forward", "Right"};
    std::vector<GameObject*> lights;
    for (const char* n : names) {
        lights.push_back(&world.createObject(n));
        lights.back()->setActive(false);
    }
    auto& c = world.createObject("Signal").addComponent<ControllerTraffic>();
    // Builds the list of lights a phase must darken: others(1) holds Back, Forward and Right.
    auto others = [&](int open) {
        std::vector<Weak<GameObject>> out;
        for (int i = 0; i < 4; ++i)
            if (i != open) out.emplace_back(lights[i]);
        return out;
    };
    c.back_Enabled = {lights[0]};
    c.back_Disabled = others(0);
    c.left_Enabled = {lights[1]};
    c.left_Disabled = others(1);
    c.forward_Enabled = {lights[2]};
    c.forward_Disabled = others(2);
    c.right_Enabled = {lights[3]};
    // An object in both arrays of a phase ends off.
    c.right_Disabled = others(3);
    // The off list therefore has to be applied after the on list. In the opposite order the fourth
    // phase would leave index 3 lit instead of the -1 expected below.
    c.right_Disabled.emplace_back(lights[3]);
    // Gives the index of the lit light, or -1 when all four are dark.
    auto open = [&] {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (lights[i]->activeSelf()) found = i;
        return found;
    };
    run(world, 1.1f);
    EXPECT_EQ(open(), 0);
    run(world, 10);
    EXPECT_EQ(open(), 1);
    run(world, 10);
    EXPECT_EQ(open(), 2);
    run(world, 10);
    EXPECT_EQ(open(), -1);  // right opened and closed itself
    run(world, 10);
    EXPECT_EQ(open(), 0);
}

TEST(WayPoint, LooksAheadWithinSixUnitsAndWarnsWhenUnconnected) {
    World world;
    // Capturing starts before either waypoint exists, so a warning raised while a component is
    // being added is caught as well.
    LogCapture log;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    b.transform().setPosition({0, 0, 20});
    auto& wb = b.addComponent<WayPoint>();
    auto& wa = a.addComponent<WayPoint>();
    wa.next = &wb;
    wa.isStart = true;
    // Called by hand because next and isStart were set after the component was added; start() then
    // has to answer with this waypoint.
    wa.Awake();
    EXPECT_EQ(wa.start().get(), &wa);
    EXPECT_TRUE(log.contains("This waypoint is not connected,you need to set the next waypoint!"));
    struct Row {
        float distance;
        float expectZ;
    };
    // The limit itself is outside: at exactly 6 units the target stays on A at z 0, while at 5.9
    // it moves on to B at z 20.
    for (const Row r : {Row{6, 0}, Row{5.9f, 20}, Row{0, 20}}) {
        SCOPED_TRACE(r.distance);
        EXPECT_NEAR(wa.CalculateTargetPosition({r.distance, 0, 0}).z, r.expectZ, 1e-4);
    }
    // The end of an open chain answers with itself.
    EXPECT_NEAR(wb.CalculateTargetPosition({0, 0, 18}).z, 20, 1e-4);
}

class BrakeZoneTest : public PhysicsTest {};

// The car is parked 100 units away and never enters the zone. It is the player's arrival that
// brakes it, and the player's departure that releases it.
TEST_F(BrakeZoneTest, AnythingInsideBrakesTheAICarAndLeavingGivesItsTorqueBack) {
    GameObject& car = object("AICar", {100, 0, 0});
    car.setTag("AI");
    auto& driver = car.addComponent<AICarDriver>();
    driver.engineTorque = 750;
    GameObject& zone = boxObject("Zone", {0, 1, 0}, {10, 2, 10}, true);
    // The zone is handed no reference to the car, so it has to find it by itself.
    zone.addComponent<BrakeZone>();
    GameObject& player = boxObject("Player", {0, 1, -20}, {1, 1, 1});
    body(player, 1, false);
    // These steps run with the player still outside, so the move that follows is a real entry.
    steps(2);
    player.transform().setPosition({0, 1, 0});
    steps(2);
    EXPECT_FLOAT_EQ(driver.brakePower, 20);
    EXPECT_FLOAT_EQ(driver.engineTorque, 20);
    player.transform().setPosition({0, 1, 30});
    steps(2);
    EXPECT_FLOAT_EQ(driver.brakePower, 0);
    // The driver's own 750 was overwritten with 20 on entry, so the zone must have kept the
    // earlier value to restore it.
    EXPECT_FLOAT_EQ(driver.engineTorque, 750);
}

}  // namespace
}  // namespace pw::test
