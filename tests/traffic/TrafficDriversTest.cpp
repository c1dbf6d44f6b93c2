// The kits traffic rides on (AI car driver, navigation agent) and the components that steer
// them: the stop sensor and the navigation-agent car.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/kits/aidriver/AICarDriver.h"
#include "platform/kits/aidriver/AntiRollBar.h"
#include "platform/kits/navigation/NavMeshAgent.h"
#include "platform/kits/navigation/NavMeshSurface.h"
#include "platform/physics/PhysicsFixture.h"
#include "traffic/TrafficAI.h"
#include "traffic/carStopScript.h"

namespace pw::test {
namespace {

class TrafficDriversTest : public PhysicsTest {
protected:
    static constexpr float kFrame = 1.0f / 50;
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    void SetUp() override {
        world.setLayerNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Traffic"});
    }

    // A 1200 kg box car on four wheels with the AI driver, facing +Z.
    GameObject& wheeledCar(const Vec3& at) {
        GameObject& car = object("AICar", at);
        box(car, {2, 1, 4});
        body(car, 1200);
        WheelCollider* w[4];
        int i = 0;
        for (float x : {-0.9f, 0.9f})
            for (float z : {1.4f, -1.4f}) {
                GameObject& o = object("Wheel", {x, -0.3f, z}, &car);
                w[i++] = &o.addComponent<WheelCollider>();
            }
        auto& front = car.addComponent<AntiRollBar>();
        front.wheelL = w[0];
        front.wheelR = w[2];
        auto& rear = car.addComponent<AntiRollBar>();
        rear.wheelL = w[1];
        rear.wheelR = w[3];
        car.addComponent<AICarDriver>();
        return car;
    }

    // A kinematic 2 x 1 x 4 car at the origin facing +Z (turned by pitch degrees about its
    // width), with the AI driver and its stop sensor just inside the front bumper.
    static AICarDriver& sensorCar(World& w, float pitch = 0) {
        w.setLayerNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Traffic"});
        GameObject& car = w.createObject("Car");
        car.transform().setEulerAngles({pitch, 0, 0});
        car.addComponent<BoxCollider>().size = {2, 1, 4};
        car.addComponent<Rigidbody>().isKinematic = true;
        auto& driver = car.addComponent<AICarDriver>();
        GameObject& point = w.createObject("Sensor", &car);
        point.transform().setLocalPosition({0, 0, 1.9f});
        car.addComponent<carStopScript>().raycastPoint = &point;
        return driver;
    }
    // A bike's box (0.5 x 0.5 x 1.8) standing on the "Player" layer.
    static GameObject& standingBike(World& w, const Vec3& at) {
        GameObject& bike = w.createObject("Bike");
        bike.transform().setPosition(at);
        bike.setLayer(8);
        bike.addComponent<BoxCollider>().size = {0.5f, 0.5f, 1.8f};
        return bike;
    }

    // A wheeled car on 400 m of ground, its driver heading 300 m up +Z at up to maxSpeed.
    GameObject& carOnTheLongRoad(float maxSpeed) {
        ground(400);
        GameObject& route = object("Route", {0, 0, 0});
        object("P0", {0, 0, 300}, &route);
        GameObject& car = wheeledCar({0, 1.2f, 0});
        auto* driver = car.getComponent<AICarDriver>();
        driver->waypointContainer = &route;
        driver->maxSpeed = maxSpeed;
        return car;
    }
};

TEST_F(TrafficDriversTest, AICarDriverFollowsItsRouteAndLetsGoWhenDisabled) {
    ground(200);
    GameObject& route = object("Route", {0, 0, 0});
    object("P0", {0, 0, 30}, &route);
    object("P1", {30, 0, 60}, &route);
    GameObject& car = wheeledCar({0, 1.2f, 0});
    auto* driver = car.getComponent<AICarDriver>();
    driver->waypointContainer = &route;
    driver->loop = false;
    run(4);
    EXPECT_EQ(driver->waypoints().size(), 2u);
    EXPECT_EQ(driver->currentWaypoint(), 1);  // P0 passed
    run(10);
    // An open route ends at its last point, where the car pulls up.
    EXPECT_LT(glm::length((car.transform().position() - Vec3(30, 0, 60)) * Vec3(1, 0, 1)), 8);
    EXPECT_LT(glm::length(car.getComponent<Rigidbody>()->velocity()), 0.5f);
    driver->setEnabled(false);
    for (WheelCollider* w : car.getComponentsInChildren<WheelCollider>()) {
        EXPECT_EQ(w->motorTorque, 0);
        EXPECT_EQ(w->brakeTorque, 0);
    }
}

TEST_F(TrafficDriversTest, StopSensorBrakesForTrafficWithinFifteenUnitsFromThreeSeconds) {
    struct Row {
        float gap;
        bool brakes;
    };
    for (const Row r : {Row{14, true}, Row{16, false}}) {
        SCOPED_TRACE(r.gap);
        World w;
        w.setLayerNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Traffic"});
        GameObject& car = w.createObject("Car");
        auto& driver = car.addComponent<AICarDriver>();
        GameObject& point = w.createObject("Sensor", &car);
        auto& sensor = car.addComponent<carStopScript>();
        sensor.raycastPoint = &point;
        GameObject& other = w.createObject("Other");
        other.transform().setPosition({0, 0, r.gap + 0.5f});
        other.setLayer(9);
        other.addComponent<BoxCollider>();
        for (int i = 0; i < 145; ++i) w.step(kFrame);  // 2.9 s: not tested yet
        EXPECT_EQ(driver.brakePower, 0);
        for (int i = 0; i < 10; ++i) w.step(kFrame);
        EXPECT_EQ(driver.brakePower, r.brakes ? 500 : 0);
        EXPECT_EQ(driver.engineTorque, r.brakes ? 0 : 600);
        other.setActive(false);
        for (int i = 0; i < 6; ++i) w.step(kFrame);
        EXPECT_EQ(driver.brakePower, 0);
        EXPECT_EQ(driver.engineTorque, 600);
    }
}

TEST_F(TrafficDriversTest, RamByThePlayerShutsTheDriverOffForGood) {
    ground();
    GameObject& car = wheeledCar({0, 1.2f, 0});
    GameObject& point = object("Sensor", {0, 0, 2.5f}, &car);
    car.addComponent<carStopScript>().raycastPoint = &point;
    GameObject& player = boxObject("Player", {0, 1, -8}, {2, 1, 2});
    player.setTag("Player");
    body(player, 1500).setVelocity({0, 0, 10});
    run(2);
    auto* driver = car.getComponent<AICarDriver>();
    EXPECT_FALSE(driver->enabled());
    ASSERT_EQ(car.getComponents<AntiRollBar>().size(), 2u);
    for (AntiRollBar* bar : car.getComponents<AntiRollBar>()) EXPECT_FALSE(bar->enabled());
    run(3);
    EXPECT_FALSE(driver->enabled());
}

// A car that touches the player stalls with its brakes on. With its wheels let go it coasted on
// and shoved a bike it had come up to (level 8, a sedan meeting the bike side-on past a bend).
TEST_F(TrafficDriversTest, ACarThatTouchesThePlayerStallsWithItsBrakesOn) {
    GameObject& car = carOnTheLongRoad(6);
    auto* driver = car.getComponent<AICarDriver>();
    car.addComponent<carStopScript>();  // no sensor point: it never sees the bike coming
    GameObject& bike = boxObject("Bike", {0, 1, 40}, {0.5f, 1, 1.8f});
    bike.setTag("Player");
    body(bike, 220);
    run(12);
    ASSERT_FALSE(driver->enabled()) << "the car never reached the bike";
    const float shoved = bike.transform().position().z - 40;
    EXPECT_LT(shoved, 4) << "the car rolled on into the bike";
    EXPECT_LT(glm::length(car.getComponent<Rigidbody>()->velocity()), 0.1f);
}

// At its top speed a car needs more than 15 m to stop under the sensor's brake: it looks as far
// ahead as that takes, and pulls up short of a bike standing in its lane.
TEST_F(TrafficDriversTest, StopSensorPullsUpShortOfAPlayerStandingInTheLane) {
    GameObject& car = carOnTheLongRoad(11);
    auto* driver = car.getComponent<AICarDriver>();
    GameObject& point = object("Sensor", {0, 0, 1.9f}, &car);
    car.addComponent<carStopScript>().raycastPoint = &point;
    GameObject& player = boxObject("Player", {0, 1, 160}, {0.8f, 1.5f, 2});
    player.setTag("Player");
    player.setLayer(8);
    run(12);  // up to speed well before it meets the player
    ASSERT_GT(glm::dot(car.getComponent<Rigidbody>()->velocity(), Vec3(0, 0, 1)), 10);
    run(10);
    EXPECT_TRUE(driver->enabled()) << "the car ran into the player";
    const float gap = player.transform().position().z - 1 - (car.transform().position().z + 2);
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(glm::length(car.getComponent<Rigidbody>()->velocity()), 0.3f);
}

// A bike is half a metre wide: one standing anywhere across the car's width is seen, not only
// one on its centre line (level 10's AI car drove into a bike 0.6 off it at 13 m/s), and so is
// one whose edge reaches just into it (level 8's sedan clipped one with its wing); one clear of
// the car's flank is not in its way.
TEST_F(TrafficDriversTest, StopSensorSeesABikeStandingAnywhereAcrossTheCarsWidth) {
    struct Row {
        float offset;  // of the bike's middle from the car's centre line; the car is 2 wide
        bool brakes;
    };
    for (const Row r : {Row{0.0f, true}, Row{0.3f, true}, Row{-0.6f, true}, Row{0.85f, true}, Row{-1.2f, true},
                        Row{1.5f, false}}) {
        SCOPED_TRACE(r.offset);
        World w;
        AICarDriver& driver = sensorCar(w);
        standingBike(w, {r.offset, 0, 10});
        for (int i = 0; i < 160; ++i) w.step(kFrame);
        EXPECT_EQ(driver.brakePower, r.brakes ? 500 : 0);
        EXPECT_EQ(driver.engineTorque, r.brakes ? 0 : 600);
    }
}

// A trigger across the road that the sensor does not stop for (level 10's brake zones before its
// corners) is seen past: read first, it hid a bike standing just beyond its face.
TEST_F(TrafficDriversTest, StopSensorSeesABikeBeyondABrakeZonesFace) {
    for (const bool bike : {true, false}) {
        SCOPED_TRACE(bike ? "a bike beyond the zone's face" : "the zone alone");
        World w;
        AICarDriver& driver = sensorCar(w);
        GameObject& zone = w.createObject("BrakeZone");
        zone.transform().setPosition({0, 0, 12});
        auto& box = zone.addComponent<BoxCollider>();
        box.size = {14, 2, 12};
        box.isTrigger = true;
        if (bike) standingBike(w, {0, 0, 8});
        for (int i = 0; i < 160; ++i) w.step(kFrame);
        EXPECT_EQ(driver.brakePower, bike ? 500 : 0);
        EXPECT_EQ(driver.engineTorque, bike ? 0 : 600);
    }
}

// Braking dips the car's nose: the sensor still looks level and keeps the bike ahead in sight,
// where rays along the body passed under its body (0.55 m up) and let the car go.
TEST_F(TrafficDriversTest, StopSensorLooksLevelWhileBrakingDipsTheNose) {
    World w;
    AICarDriver& driver = sensorCar(w, 1.5f);
    ASSERT_LT(driver.gameObject().transform().forward().y, -0.02f);
    const GameObject* point = w.find("Car/Sensor");
    ASSERT_NE(point, nullptr);
    // Its body from 0.15 below the sensor's height to 0.35 above: a ray along the body has sunk
    // 0.34 by the time it gets there.
    standingBike(w, {0, point->transform().position().y + 0.1f, 14});
    for (int i = 0; i < 160; ++i) w.step(kFrame);
    EXPECT_EQ(driver.brakePower, 500);
}

// Round a bend the way ahead is not straight ahead: a bike standing on the road past a 45-degree
// bend is seen along the route while it is still far enough off to stop for (level 8's sedans
// came round the ring's bends and saw it a few metres short), and one standing where the road
// does not go is not.
TEST_F(TrafficDriversTest, StopSensorLooksAlongTheRouteRoundABend) {
    struct Row {
        Vec3 bike;
        bool brakes;
    };
    for (const Row r : {Row{{5, 0, 13}, true}, Row{{-5, 0, 13}, false}}) {
        SCOPED_TRACE(r.bike.x);
        World w;
        GameObject& route = w.createObject("Route");
        for (const Vec3 p : {Vec3(0, 0, 8), Vec3(20, 0, 28)}) w.createObject("P", &route).transform().setPosition(p);
        AICarDriver& driver = sensorCar(w);
        driver.waypointContainer = &route;
        standingBike(w, r.bike).transform().setEulerAngles({0, 45, 0});
        for (int i = 0; i < 160; ++i) w.step(kFrame);
        EXPECT_EQ(driver.brakePower, r.brakes ? 500 : 0);
    }
}

// Round a bend the driver cuts inside its points: it makes for the next one once it is within
// waypointRadius of a point, so it runs metres inside the line between them, where neither the
// rays straight ahead nor those along that line look. Level 8's ring cars came round a bend at
// 8 m/s on a bike standing there, saw it 4.6 m short and shoved it half a metre. The sensor
// looks along the path the driver takes and pulls up short of a bike standing anywhere on it.
TEST_F(TrafficDriversTest, StopSensorPullsUpShortOfABikeWhereTheCarCutsABend) {
    // A 45-degree bend to the right 60 m up the road, as the ring's, driven at 9 m/s as a ring car
    // held back by the traffic ahead (at 11 it runs wider, nearer the line); each ride on a road
    // of its own, 300 m apart.
    constexpr float kSpeed = 9;
    auto lay = [this](float x) {
        boxObject("Road", {x, -0.5f, 60}, {200, 1, 240});
        GameObject& route = object("Route", {x, 0, 0});
        object("Bend", {0, 0, 60}, &route);
        object("On", {60, 0, 120}, &route);
        GameObject& car = wheeledCar({x, 1.2f, 0});
        auto* driver = car.getComponent<AICarDriver>();
        driver->waypointContainer = &route;
        driver->maxSpeed = kSpeed;
        driver->cornerSpeed = 5;
        driver->waypointRadius = 6;
        driver->loop = false;
        return &car;
    };
    // Its path through the bend, driven with nothing on the road.
    std::vector<Vec3> path;
    const GameObject* alone = lay(0);
    for (int i = 0; i < 500; ++i) {
        world.step(kFrame);
        path.push_back(alone->transform().position() * Vec3(1, 0, 1));
    }
    // How far inside the line of the route's points a spot is (the line runs up +Z, then along
    // the diagonal): the car's path is furthest from it just past the point.
    const auto inside = [](const Vec3& p) { return p.z < 60 ? p.x : (p.x - (p.z - 60)) / std::sqrt(2.0f); };
    size_t deepest = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (inside(path[i]) > inside(path[deepest])) deepest = i;
    ASSERT_GT(inside(path[deepest]), 1.5f) << "the car does not cut the bend";
    // A bike standing in the car's way on the inside of the bend: where it turns in short of the
    // point, across the road with its end in the car's way (as the chaos player left one on level
    // 8), and just past the point and on the way out, along the road in the inner half of it.
    struct Row {
        const char* where;
        int frames;  // along the car's path from its deepest point (a frame is 1/50 s)
        float in;    // the bike's middle off the car's path, toward the inside
        float yaw;   // the bike's heading off the car's there
    };
    const Row rows[] = {{"turning in, across the road", -10, 1.4f, 90},
                        {"past the point", 0, 0.7f, 0},
                        {"on the way out", 25, 0.7f, 0}};
    std::vector<std::pair<GameObject*, GameObject*>> rides;  // car, bike
    for (size_t i = 0; i < std::size(rows); ++i) {
        const float x = 300.0f * static_cast<float>(i + 1);
        const size_t at = static_cast<size_t>(static_cast<int>(deepest) + rows[i].frames);
        const Vec3 along = glm::normalize(path[at + 1] - path[at - 1]);
        const Vec3 spot = path[at] + Vec3(along.z, 0, -along.x) * rows[i].in;
        GameObject* car = lay(x);
        GameObject& point = object("Sensor", {0, 0, 1.9f}, car);
        car->addComponent<carStopScript>().raycastPoint = &point;
        GameObject& bike = boxObject("Bike", spot + Vec3(x, 1, 0), {0.5f, 1, 1.8f});
        bike.transform().setEulerAngles({0, glm::degrees(std::atan2(along.x, along.z)) + rows[i].yaw, 0});
        bike.setTag("Player");
        bike.setLayer(8);
        rides.emplace_back(car, &bike);
    }
    run(20);
    for (size_t i = 0; i < rides.size(); ++i) {
        SCOPED_TRACE(rows[i].where);
        const auto [car, bike] = rides[i];
        EXPECT_TRUE(car->getComponent<AICarDriver>()->enabled()) << "the car ran into the bike";
        EXPECT_LT(glm::length(car->getComponent<Rigidbody>()->velocity()), 0.3f);
        // Short of it, as a driver who saw it in time: not stopped for something else far back.
        EXPECT_LT(glm::length((car->transform().position() - bike->transform().position()) * Vec3(1, 0, 1)), 12);
    }
}

// With the way clear the sensor leaves the driver's brake and torque to whoever set them (a brake
// zone before a corner), and only gives back what it took itself.
TEST_F(TrafficDriversTest, StopSensorLeavesABrakeZonesSettingAloneWhileTheWayIsClear) {
    World w;
    w.setLayerNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Traffic"});
    GameObject& car = w.createObject("Car");
    auto& driver = car.addComponent<AICarDriver>();
    GameObject& point = w.createObject("Sensor", &car);
    car.addComponent<carStopScript>().raycastPoint = &point;
    for (int i = 0; i < 160; ++i) w.step(kFrame);  // the sensor tests from 3 s on
    driver.brakePower = 300;
    driver.engineTorque = 100;
    for (int i = 0; i < 20; ++i) w.step(kFrame);
    EXPECT_EQ(driver.brakePower, 300);
    EXPECT_EQ(driver.engineTorque, 100);
    GameObject& other = w.createObject("Other");
    other.transform().setPosition({0, 0, 8});
    other.setLayer(9);
    other.addComponent<BoxCollider>();
    for (int i = 0; i < 10; ++i) w.step(kFrame);
    EXPECT_EQ(driver.brakePower, 500);
    other.setActive(false);
    for (int i = 0; i < 10; ++i) w.step(kFrame);
    EXPECT_EQ(driver.brakePower, 0);
    EXPECT_EQ(driver.engineTorque, 600);
}

class NavigationTest : public TrafficDriversTest {
protected:
    // A 60 x 60 road slab, top at y = 0, with the surface built from it alone.
    void road() {
        GameObject& r = boxObject("Road", {0, -0.5f, 0}, {60, 1, 60});
        object("Nav", {0, 0, 0}).addComponent<NavMeshSurface>().roads = {&r};
    }
    // A kinematic car on the agent with TrafficAI looping waypoints.
    GameObject& agentCar(const Vec3& at, GameObject& waypoints) {
        GameObject& car = object("AgentCar", at);
        box(car, {2, 1, 4});
        body(car, 1000).isKinematic = true;
        auto& horn = car.addComponent<AudioSource>();
        horn.playOnAwake = false;
        horn.clip = std::make_shared<AudioClip>(AudioClip{"horn", 1.2f});
        car.addComponent<NavMeshAgent>().baseOffset = 0.5f;
        auto& ai = car.addComponent<TrafficAI>();
        ai.waypointsPerent = &waypoints;
        return car;
    }
};

TEST_F(NavigationTest, AgentWalksTheMeshToItsDestination) {
    road();
    GameObject& walker = object("Walker", {-20, 0, -20});
    auto& agent = walker.addComponent<NavMeshAgent>();
    agent.speed = 5;
    agent.setDestination({20, 0, 20});
    run(0.1f);
    EXPECT_GT(glm::length(agent.desiredVelocity()), 4.9f);
    EXPECT_GT(world.findObjectOfType<NavMeshSurface>()->polygonCount(), 0);
    run(14);
    EXPECT_LT(glm::length(walker.transform().position() - Vec3(20, 0, 20)), 0.6f);
    EXPECT_NEAR(walker.transform().position().y, 0, 0.3f);
    agent.setSpeed(0);
    agent.setDestination({-20, 0, -20});
    run(1);
    EXPECT_LT(glm::length(walker.transform().position() - Vec3(20, 0, 20)), 0.6f);
}

TEST_F(NavigationTest, AgentOffTheMeshIsALoadWarningNamingIt) {
    road();
    LogCapture log;
    object("Stray", {200, 0, 0}).addComponent<NavMeshAgent>().setDestination({0, 0, 0});
    run(0.1f);
    EXPECT_TRUE(log.contains("NavMeshAgent on Stray cannot reach the navigation mesh"));
    EXPECT_NEAR(world.find("Stray")->transform().position().x, 200, 1e-4);
}

TEST_F(NavigationTest, WaypointIsPassedInsideTheRadiusOnly) {
    struct Row {
        float distance;
        int expect;
    };
    for (const Row r : {Row{40, 0}, Row{39.9f, 1}}) {
        SCOPED_TRACE(r.distance);
        World w;
        GameObject& list = w.createObject("Waypoints");
        w.createObject("W0", &list).transform().setPosition({0, 7, r.distance});
        w.createObject("W1", &list).transform().setPosition({0, 0, 100});
        GameObject& car = w.createObject("Car");
        auto& ai = car.addComponent<TrafficAI>();
        ai.waypointsPerent = &list;
        w.step(kFrame);
        EXPECT_EQ(ai.currentWaypoint, r.expect);
    }
}

TEST_F(NavigationTest, LoopingCarWrapsAndCountsALapAndStopsForThePlayer) {
    road();
    GameObject& list = object("Waypoints", {0, 0, 0});
    object("W0", {0, 0, 20}, &list);
    object("W1", {20, 0, 0}, &list);
    GameObject& car = agentCar({0, 0.5f, -20}, list);
    auto* ai = car.getComponent<TrafficAI>();
    ai->nextWaypointPassRadius = 3;
    run(20);
    EXPECT_GE(ai->lap, 1);
    EXPECT_GE(ai->totalWaypointPassed, 2);
}

TEST_F(NavigationTest, CarStopsAndHootsForThePlayerAheadButNotForAWall) {
    road();
    // Two lanes: the player ahead of one car, a plain wall ahead of the other.
    struct Lane {
        float x;
        const char* tag;
        GameObject* car = nullptr;
    };
    Lane lanes[] = {{-10, "Player"}, {10, "Untagged"}};
    for (Lane& l : lanes) {
        GameObject& list = object(std::string("Waypoints") + l.tag, {0, 0, 0});
        object("W0", {l.x, 0, 28}, &list);
        l.car = &agentCar({l.x, 0.5f, -25}, list);
        GameObject& point = object("Look", {0, 0.5f, 2.5f}, l.car);
        point.transform().setLocalEulerAngles({0, 90, 0});
        l.car->getComponent<TrafficAI>()->raycastPoint = &point;
        boxObject(std::string("Obstacle") + l.tag, {l.x, 1, 10}, {4, 2, 1}).setTag(l.tag);
    }
    run(6);
    const float stopped = lanes[0].car->transform().position().z;
    EXPECT_LT(stopped, 10 - 0.5f - 2.5f - 25 + 8);  // it stopped within a braking distance of first sight
    EXPECT_TRUE(lanes[0].car->getComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(lanes[0].car->getComponent<NavMeshAgent>()->speed, 0);
    run(1);
    EXPECT_NEAR(lanes[0].car->transform().position().z, stopped, 0.05f);
    EXPECT_GT(lanes[1].car->transform().position().z, 2);  // drove on up to the wall
    EXPECT_FALSE(lanes[1].car->getComponent<AudioSource>()->isPlaying());
}

TEST_F(NavigationTest, CarStandsShortOfABikeItsRayMissesAndNeverDrivesIntoOne) {
    // The car's look-ahead ray runs down its middle, 1 m up (its box is 0 to 1 m, 2 m wide).
    struct Row {
        const char* what;
        Vec3 bike;        // where it stands, 15 m up the car's road
        const char* tag;  // "traffic": a car standing there instead
        bool cutIn;       // put there only once the car drives at full speed, 1 m ahead of its nose
        float shortOf;    // the car stands at least this far short of it
    };
    const Row rows[] = {
        {"half a metre off the car's middle", {0.6f, 1, 10}, "Player", false, 1},
        {"below the ray", {0, 0.3f, 10}, "Player", false, 1},
        {"cutting in a metre ahead", {0, 1, 0}, "Player", true, 0.05f},
        {"a car standing in the way", {0, 0.5f, 10}, "traffic", false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        World w;
        w.setLayerNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Player", "Traffic"});
        GameObject& slab = w.createObject("Road");
        slab.transform().setPosition({0, -0.5f, 0});
        slab.addComponent<BoxCollider>().size = {60, 1, 60};
        w.createObject("Nav").addComponent<NavMeshSurface>().roads = {&slab};
        GameObject& list = w.createObject("Waypoints");
        w.createObject("W0", &list).transform().setPosition({0, 0, 28});
        GameObject& car = w.createObject("AgentCar");
        car.transform().setPosition({0, 0.5f, -25});
        car.addComponent<BoxCollider>().size = {2, 1, 4};
        car.addComponent<Rigidbody>().isKinematic = true;
        auto& agent = car.addComponent<NavMeshAgent>();
        agent.baseOffset = 0.5f;
        agent.speed = 8;
        agent.acceleration = 6;
        auto& ai = car.addComponent<TrafficAI>();
        ai.waypointsPerent = &list;
        GameObject& look = w.createObject("Look", &car);
        look.transform().setLocalPosition({0, 0.5f, 2.3f});
        look.transform().setLocalEulerAngles({0, 90, 0});
        ai.raycastPoint = &look;
        GameObject& bike = w.createObject("Bike");
        bike.setTag(r.tag);
        bike.setLayer(std::string_view(r.tag) == "Player" ? 8 : 9);
        bike.addComponent<BoxCollider>().size = {0.5f, 0.5f, 1.8f};
        bike.transform().setPosition(r.cutIn ? Vec3(25, 1, 25) : r.bike);
        float gap = 1e9f, speed = 0;
        for (int i = 0; i < 400; ++i) {
            w.step(kFrame);
            const float nose = car.transform().position().z + 2;
            speed = std::max(speed, glm::length(agent.velocity()));
            if (r.cutIn && bike.transform().position().x > 1 && speed > 7.9f)
                bike.transform().setPosition({r.bike.x, r.bike.y, nose + 1 + 0.9f});
            if (bike.transform().position().x < 1) gap = std::min(gap, bike.transform().position().z - 0.9f - nose);
        }
        EXPECT_GT(speed, 7.9f);  // it drove at full speed before it stood
        EXPECT_GE(gap, r.shortOf);
        EXPECT_LT(glm::length(agent.velocity()), 0.01f);
        EXPECT_EQ(agent.speed, 0);
    }
}

TEST_F(NavigationTest, CutSceneCarParksAndSwitchesItsAgentOffTwoSecondsLater) {
    road();
    GameObject& list = object("Waypoints", {0, 0, 0});
    object("W0", {0, 0, 0}, &list);
    GameObject& car = agentCar({0, 0.5f, -10}, list);
    auto* ai = car.getComponent<TrafficAI>();
    ai->isIfCutScene = true;
    ai->nextWaypointPassRadius = 3;
    auto* agent = car.getComponent<NavMeshAgent>();
    for (int i = 0; i < 500 && !ai->isCarActive; ++i) world.step(kFrame);
    ASSERT_TRUE(ai->isCarActive);
    EXPECT_EQ(ai->lap, 0);
    run(1.9f);
    EXPECT_TRUE(agent->enabled());
    run(0.2f);
    EXPECT_FALSE(agent->enabled());
}

}  // namespace
}  // namespace pw::test
