// The path-following traffic car's look-ahead, restart and roll-over rules, and the switching of
// distant cars by Load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/kits/airig/AIRig.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/PhysicsFixture.h"
#include "traffic/Load.h"
#include "traffic/Traffic.h"

namespace pw::test {
namespace {

// An object made live at a world position, for the tests that build a world of their own per case.
GameObject& placed(World& w, const char* name, const Vec3& at, GameObject* parent = nullptr) {
    GameObject& o = w.createObject(name, parent);
    o.transform().setPosition(at);
    return o;
}

class TrafficCarTest : public PhysicsTest {
protected:
    static constexpr float kFrame = 1.0f / 50;
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }
    // A car at the origin facing +Z. A marker's -right is its ray: yaw 90 looks straight ahead,
    // 60 ahead and to the left (ray 2), 120 ahead and to the right (ray 3).
    struct Car {
        GameObject* root;
        GameObject* ai;
        Traffic* traffic;
        AudioSource* audio;
    };
    Car car(const Vec3& at = {0, 0.5f, 0}) {
        GameObject& root = object("Car", at);
        root.setTag("traffic");
        box(root, {2, 1, 4});
        auto& audio = root.addComponent<AudioSource>();
        audio.playOnAwake = false;
        GameObject& ai = object("AI", {0, 0, 0}, &root);
        ai.addComponent<AIRig>();
        auto marker = [&](const char* name, float yaw) -> GameObject& {
            GameObject& m = object(name, {0, 0, 2.5f}, &root);
            m.transform().setLocalEulerAngles({0, yaw, 0});
            return m;
        };
        GameObject& p1 = marker("Ray1", 90);
        GameObject& p2 = marker("Ray2", 60);
        GameObject& p3 = marker("Ray3", 120);
        auto& t = root.addComponent<Traffic>();
        t.AI = &ai;
        t.raycastPoint = &p1;
        t.raycastPoint2 = &p2;
        t.raycastPoint3 = &p3;
        t.horn = std::make_shared<AudioClip>(AudioClip{"horn", 1.2f});
        return {&root, &ai, &t, &audio};
    }
};

TEST_F(TrafficCarTest, PlayerAheadStopsAndHootsAtMostEveryThreeSeconds) {
    Car c = car();
    GameObject& player = boxObject("Player", {0, 0.5f, 2.5f + 4.9f + 0.5f}, {1, 1, 1});
    player.setTag("Player");
    run(0.1f);
    EXPECT_FALSE(c.ai->activeSelf());
    EXPECT_FALSE(c.traffic->isCarMoving);
    EXPECT_EQ(c.audio->oneShotCount(), 1);
    run(2.8f);
    EXPECT_EQ(c.audio->oneShotCount(), 1);
    run(0.4f);
    EXPECT_EQ(c.audio->oneShotCount(), 2);
}

TEST_F(TrafficCarTest, DrivesOnOnlyTenSecondsAfterTheWayIsClear) {
    Car c = car();
    GameObject& player = boxObject("Player", {0, 0.5f, 6}, {1, 1, 1});
    player.setTag("Player");
    run(1);
    ASSERT_FALSE(c.ai->activeSelf());
    player.setActive(false);
    run(9.8f);
    EXPECT_FALSE(c.ai->activeSelf());
    run(0.4f);
    EXPECT_TRUE(c.ai->activeSelf());
    EXPECT_TRUE(c.traffic->isCarMoving);
}

TEST_F(TrafficCarTest, OnlyTheFirstRayThatHitsCounts) {
    Car c = car();
    // Ray 1 meets a plain wall, ray 2 would meet the player: the car keeps driving.
    boxObject("Wall", {0, 0.5f, 6}, {1, 1, 1});
    GameObject& player = boxObject("Player", {-2, 0.5f, 5.96f}, {0.6f, 1, 0.6f});
    player.setTag("Player");
    LogCapture log;
    run(1);
    EXPECT_TRUE(c.ai->activeSelf());
    EXPECT_FALSE(log.contains("Block Traffic"));
    // Without the wall, ray 2 finds the player.
    world.find("Wall")->setActive(false);
    run(0.1f);
    EXPECT_FALSE(c.ai->activeSelf());
    EXPECT_TRUE(log.contains("Block Traffic"));
    EXPECT_TRUE(log.contains("stop2"));
}

// A side ray reaches past the car's path: it met the next lane's red barrier, or a car coming the
// other way, and the car ahead stood in level 24's junction until that lane's green. A car or a
// barrier counts only where a side ray meets it within half a metre of the car's flank; the
// player wherever (OnlyTheFirstRayThatHitsCounts).
TEST_F(TrafficCarTest, ACarOrBarrierASideRayMeetsOffThePathDoesNotStopTheCar) {
    struct Case {
        const char* name;
        const char* tag;
        Vec3 at, size;
        bool halts;
    };
    // The fixture's side rays leave the nose (2.5 ahead) at 30 degrees: ray 2 meets a barrier whose
    // near face is 3.8 further on 2.2 left of the car's middle, 1.1 left at 1.8 further on.
    const Case cases[] = {
        {"the next lane's red barrier", "obs", {-3.2f, 0.5f, 6.5f}, {3, 1, 0.4f}, false},
        {"a red barrier reaching into the path", "obs", {-2, 0.5f, 4.5f}, {3, 1, 0.4f}, true},
        {"a barrier on the kerb side, met by ray 3", "obs", {3.2f, 0.5f, 6.5f}, {3, 1, 0.4f}, false},
        {"a car coming the other way", "traffic", {-3.2f, 0.5f, 6.5f}, {1.8f, 1, 4}, false},
        {"a car ahead at the path's edge", "traffic", {-1.9f, 0.5f, 6.5f}, {1.8f, 1, 4}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Car c = car();
        GameObject& thing = boxObject("Thing", k.at, k.size, std::string_view(k.tag) == "obs");
        thing.setTag(k.tag);
        run(0.2f);
        EXPECT_EQ(c.ai->activeSelf(), !k.halts);
        EXPECT_EQ(c.traffic->isCarMoving, !k.halts);
        world.destroy(*c.root);
        world.destroy(thing);
        run(0.1f);
    }
}

// A trigger nobody stops for (a sound zone, a checkpoint) is looked through: read as the first
// hit, a sound zone on level 18 hid a car standing just beyond it, and the car behind drove into
// it. The fixture's rays reach from 2.5 to 7.5 ahead of the car's middle.
TEST_F(TrafficCarTest, TheRaysLookThroughAZoneNobodyStopsFor) {
    struct Case {
        const char* name;
        std::vector<float> zones;  // where zones across the road stand, ahead of the car's middle
        float carAt;               // the middle of a car standing ahead; 0 for none
        bool halts;
    };
    const Case cases[] = {
        {"a car beyond a zone", {3.5f}, 6.5f, true},
        {"a car beyond two zones", {3.2f, 3.8f}, 6.5f, true},
        {"a zone and nothing else", {3.5f}, 0, false},
        {"a car beyond a zone, out of the rays' reach", {3.5f}, 10, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Car c = car();
        std::vector<GameObject*> things;
        for (float z : k.zones) things.push_back(&boxObject("SoundZone", {0, 1, z}, {10, 4, 0.4f}, true));
        if (k.carAt > 0) {
            things.push_back(&boxObject("CarAhead", {0, 0.5f, k.carAt}, {1.8f, 1, 4}));
            things.back()->setTag("traffic");
        }
        run(0.2f);
        EXPECT_EQ(c.ai->activeSelf(), !k.halts);
        EXPECT_EQ(c.traffic->isCarMoving, !k.halts);
        world.destroy(*c.root);
        for (GameObject* o : things) world.destroy(*o);
        run(0.1f);
    }
}

// The rays fan out from the middle of the nose and pass either side of a bike standing across a
// front corner just ahead: an oncoming car shoved one standing at its kerb (levels 18 and 24).
// A bike clear of the car's path does not stop it.
TEST_F(TrafficCarTest, ABikeAcrossAFrontCornerStopsTheCar) {
    struct Case {
        const char* name;
        Vec3 at, size;
        bool halts;
    };
    const Case cases[] = {
        {"across the right corner", {1.4f, 0.5f, 3.0f}, {1.8f, 1, 0.5f}, true},
        {"across the left corner", {-1.4f, 0.5f, 3.0f}, {1.8f, 1, 0.5f}, true},
        {"along the lane past the right flank", {1.2f, 0.5f, 3.2f}, {0.5f, 1, 1.8f}, true},
        {"clear, beside the car's path", {2.6f, 0.5f, 3.0f}, {0.5f, 1, 1.8f}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Car c = car();
        GameObject& player = boxObject("Player", k.at, k.size);
        player.setTag("Player");
        run(0.2f);
        EXPECT_EQ(c.ai->activeSelf(), !k.halts);
        EXPECT_EQ(c.traffic->isCarMoving, !k.halts);
        world.destroy(*c.root);
        world.destroy(player);
        run(0.1f);
    }
}

// A halted car does not drive off while the player stands at its side, out of its rays: turning
// away about its middle it swept its tail into a bike standing at its rear door (level 23).
TEST_F(TrafficCarTest, AHaltedCarWaitsWhileThePlayerStandsAtItsSide) {
    Car c = car();
    GameObject& player = boxObject("Player", {0, 0.5f, 6}, {0.5f, 1, 1.8f});
    player.setTag("Player");
    run(0.5f);
    ASSERT_FALSE(c.ai->activeSelf());
    player.transform().setPosition({-1.8f, 0.5f, -1.4f});  // nose at the car's left flank
    run(12);
    EXPECT_FALSE(c.ai->activeSelf());
    player.transform().setPosition({-8, 0.5f, -1.4f});
    run(9.8f);
    EXPECT_FALSE(c.ai->activeSelf());
    run(0.4f);
    EXPECT_TRUE(c.ai->activeSelf());
}

// The rig turns the car about its middle, its nose to one side and its tail to the other: level
// 10's cross-street car, turning back, swung its nose into a bike riding up beside it.
TEST_F(TrafficCarTest, AMovingCarDoesNotTurnWithThePlayerAtItsSide) {
    struct Row {
        const char* what;
        float routeX;   // the car's next point, 20 m on: off to the left, or straight ahead
        float playerX;  // the player beside the car's left flank (box half width 1), or further out
        bool halts;
    };
    const Row rows[] = {
        {"turning, the player at its side", -20, -1.4f, true},
        {"turning, the player clear of it", -20, -4, false},
        {"driving straight, the player at its side", 0, -1.4f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        World w;
        auto make = [&](const char* name, const Vec3& at, GameObject* parent = nullptr) -> GameObject& {
            return placed(w, name, at, parent);
        };
        GameObject& root = make("Car", {0, 0.5f, 0});
        root.setTag("traffic");
        root.addComponent<BoxCollider>().size = {2, 1, 4};
        GameObject& ai = make("AI", {0, 0.5f, 0}, &root);
        auto& rig = ai.addComponent<AIRig>();
        GameObject& route = make("Route", {0, 0, 0});
        make("P1", {r.routeX, 0.5f, 20}, &route);
        rig.route = &route;
        rig.turnSpeed = 120;
        auto& t = root.addComponent<Traffic>();
        t.AI = &ai;
        GameObject* markers[3];
        const float yaws[3] = {90, 60, 120};
        for (int i = 0; i < 3; ++i) {
            markers[i] = &make("Ray", {0, 0.5f, 2.5f}, &root);
            markers[i]->transform().setLocalEulerAngles({0, yaws[i], 0});
        }
        t.raycastPoint = markers[0];
        t.raycastPoint2 = markers[1];
        t.raycastPoint3 = markers[2];
        GameObject& player = make("Player", {r.playerX, 0.5f, 0.5f});
        player.setTag("Player");
        player.addComponent<BoxCollider>().size = {0.5f, 1, 1.8f};
        Car c{&root, &ai, &t, nullptr};
        auto run = [&](float seconds) {
            for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) w.step(kFrame);
        };
        run(0.3f);
        const float yaw = c.root->transform().eulerAngles().y;
        const float turned = std::min(yaw, 360 - yaw);
        EXPECT_EQ(c.ai->activeSelf(), !r.halts);
        if (r.halts) {
            EXPECT_LT(turned, 6);  // stopped within two steps of turning at 120 degrees a second
        } else if (r.routeX != 0) {
            EXPECT_GT(turned, 20);
        }
    }
}

// Two cars held up at a junction drive off on crossing paths. Their rays fan out from the middle
// of the nose and meet nothing until the one's front corner is at the other's flank: on level 24
// an oncoming and a crossing car set off within a frame of each other and drove 0.33 m into each
// other. The look at the strip ahead of the nose holds back the car that would run into the
// other, and never both: cars standing beside each other's paths take turns.
TEST_F(TrafficCarTest, CarsSettingOffOnCrossingPathsDoNotMeet) {
    struct Row {
        const char* what;
        Vec3 crossFrom;   // the crossing car's middle; it heads +X across the path of a car at the origin heading +Z
        float crossLead;  // seconds the crossing car sets off before the other (0: in the same frame)
    };
    const Row rows[] = {
        {"level 24's pair, the crossing car a quarter second ahead", {-10, 0.6f, 8}, 0.25f},
        {"the two in the same frame", {-8, 0.6f, 8}, 0},
        {"each standing at the other's front corner", {-3.15f, 0.6f, 3.15f}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        World w;
        auto make = [&](const char* name, const Vec3& at, GameObject* parent = nullptr) -> GameObject& {
            return placed(w, name, at, parent);
        };
        struct PathCar {
            GameObject* root;
            GameObject* ai;
            Traffic* traffic;
            GameObject* holder;  // a car standing in its way, off its route
        };
        auto pathCar = [&](const char* name, const Vec3& at, const Vec3& heading) {
            GameObject& root = make(name, at);
            root.transform().setRotation(math::lookRotation(heading));
            root.setTag("traffic");
            root.addComponent<BoxCollider>().size = {1.8f, 1.1f, 4};
            auto& rb = root.addComponent<Rigidbody>();
            rb.isKinematic = true;
            rb.mass = 1000;
            GameObject& ai = make("AI", at, &root);
            auto& rig = ai.addComponent<AIRig>();
            GameObject& route = make("Route", {0, 0, 0});
            make("End", at + heading * 60.0f, &route);
            rig.route = &route;
            rig.speed = 7;
            rig.loop = false;
            auto& t = root.addComponent<Traffic>();
            t.AI = &ai;
            t.restartWait = 3;
            Weak<GameObject>* points[3] = {&t.raycastPoint, &t.raycastPoint2, &t.raycastPoint3};
            const float yaws[3] = {90, 70, 110};
            for (int i = 0; i < 3; ++i) {
                GameObject& m = make("Ray", {0, 0, 0}, &root);
                m.transform().setLocalPosition({0, 0.2f, 1.9f});
                m.transform().setLocalEulerAngles({0, yaws[i], 0});
                *points[i] = &m;
            }
            // Held by a car standing 3.5 m ahead of its nose, clear of the other car's path.
            GameObject& holder = make("Holder", at + heading * 5.5f);
            holder.setTag("traffic");
            holder.addComponent<BoxCollider>().size = {1.8f, 1.1f, 1};
            return PathCar{&root, &ai, &t, &holder};
        };
        PathCar along = pathCar("Along", {0, 0.6f, 0}, {0, 0, 1});
        PathCar across = pathCar("Across", r.crossFrom, {1, 0, 0});
        auto box = [](const GameObject& car) {
            const Transform& t = car.transform();
            return math::orientedBox(t.transformPoint(Vec3(0)), t.rotation(), {1.8f, 1.1f, 4});
        };
        float deepest = 0;
        auto run = [&](float seconds) {
            for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
                w.step(kFrame);
                deepest = std::max(deepest, math::overlapDepth(box(*along.root), box(*across.root)));
            }
        };
        run(0.5f);
        ASSERT_FALSE(along.ai->activeSelf());
        ASSERT_FALSE(across.ai->activeSelf());
        w.destroy(*across.holder);
        run(r.crossLead);
        w.destroy(*along.holder);
        run(12);
        EXPECT_EQ(deepest, 0);
        // Both got through: each is well past where the paths cross.
        EXPECT_GT(along.root->transform().position().z, r.crossFrom.z + 10);
        EXPECT_GT(across.root->transform().position().x, 10);
    }
}

// Ray 3 grazing a plain object pushes the car on, and again 5 s later. That later push must not
// switch on a car that has since halted for the player, nor one that Load has switched off: the
// first crept on into the player (level 22's car ahead after passing a parked car), the second
// drove with its look-ahead off.
TEST_F(TrafficCarTest, ALaterPushLeavesACarHaltedOrSwitchedOffSinceStanding) {
    for (const bool byLoad : {false, true}) {
        SCOPED_TRACE(byLoad ? "switched off by Load" : "halted for the player");
        const float x = byLoad ? 100.0f : 0.0f;  // one world, the cases apart
        Car c = car({x, 0.5f, 0});
        // Only ray 3 (30 degrees right) meets it.
        GameObject& parked = boxObject("Parked", {x + 1.5f, 0.5f, 5.1f}, {0.5f, 1, 0.5f});
        run(0.5f);
        ASSERT_TRUE(c.ai->activeSelf());
        parked.setActive(false);
        GameObject& player = boxObject("Player", {x, 0.5f, 6}, {1, 1, 1});
        player.setTag("Player");
        if (byLoad) {
            player.setActive(false);
            c.traffic->setEnabled(false);
            c.ai->setActive(false);
        }
        bool switchedOn = false;
        for (int i = 0; i < 300; ++i) {
            world.step(kFrame);
            switchedOn = switchedOn || c.ai->activeSelf();
        }
        EXPECT_FALSE(switchedOn);
    }
}

TEST_F(TrafficCarTest, WithoutARayPointNothingStopsTheCar) {
    Car c = car();
    c.traffic->raycastPoint = nullptr;
    GameObject& player = boxObject("Player", {0, 0.5f, 4}, {1, 1, 1});
    player.setTag("Player");
    run(1);
    EXPECT_TRUE(c.ai->activeSelf());
}

TEST_F(TrafficCarTest, RolledOverCarIsSetUprightKeepingItsHeading) {
    struct Row {
        float roll;
        bool reset;
        float pitch = 0;  // nose up: the car's up axis lower for the same roll
    };
    for (const Row row : {Row{90, true}, Row{180, true}, Row{60, false}, Row{300, false}, Row{50, false, 70},
                          Row{100, true, 40}, Row{250, true, -40}}) {
        World w;
        GameObject& o = w.createObject("Car");
        o.transform().setPosition({0, 0, 0});
        o.transform().setEulerAngles({row.pitch, 30, row.roll});
        o.addComponent<Traffic>();
        for (int i = 0; i < 56; ++i) w.step(1.0f / 50);  // 1.12 s
        const Vec3 e = o.transform().eulerAngles();
        SCOPED_TRACE(testing::Message() << "roll " << row.roll << ", pitch " << row.pitch);
        if (row.reset) {
            EXPECT_NEAR(o.transform().position().y, 3, 1e-3);
            EXPECT_NEAR(e.y, 30, 1e-2);
            EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 1e-2);
        } else {
            EXPECT_NEAR(o.transform().position().y, 0, 1e-3);
        }
    }
}

TEST_F(TrafficCarTest, LoadSwitchesCarsByDistanceAtWholeSecondPasses) {
    GameObject& group = object("Cars", {0, 0, 0});
    auto makeCar = [&](const char* name, float z) -> GameObject& {
        GameObject& c = object(name, {0, 0, z}, &group);
        c.addComponent<Traffic>();
        object("AI", {0, 0, 0}, &c);
        return c;
    };
    GameObject& nearCar = makeCar("Near", 10);
    GameObject& edgeCar = makeCar("Edge", 50);  // exactly at the radius: off
    GameObject& player = object("Player", {0, 0, 0});
    player.setTag("Player");
    auto& load = object("Loader", {0, 0, 0}).addComponent<Load>();
    load.AICarPerent = &group;
    load.distance = 50;
    run(1.9f);
    EXPECT_TRUE(edgeCar.findChild("AI")->activeSelf());  // untouched before the first pass at 2 s
    run(0.2f);
    EXPECT_EQ(nearCar.tag(), "traffic");
    EXPECT_TRUE(nearCar.findChild("AI")->activeSelf());
    EXPECT_TRUE(nearCar.getComponent<Traffic>()->enabled());
    EXPECT_FALSE(edgeCar.findChild("AI")->activeSelf());
    EXPECT_FALSE(edgeCar.getComponent<Traffic>()->enabled());
    // Leaving the radius takes effect at the next pass, not at once.
    player.transform().setPosition({0, 0, -45});
    run(0.5f);
    EXPECT_TRUE(nearCar.findChild("AI")->activeSelf());
    run(0.6f);
    EXPECT_FALSE(nearCar.findChild("AI")->activeSelf());
    player.transform().setPosition({0, 0, 45});
    run(1.0f);
    EXPECT_TRUE(edgeCar.findChild("AI")->activeSelf());
    EXPECT_TRUE(edgeCar.getComponent<Traffic>()->enabled());
}

// Load keeps each car's parts between passes, and follows them when a car's parts are replaced.
// A car going out of range is put to sleep on the ground at once, out of the step: it rocked
// itself still and slept 2 s later, and a town switching its far cars kept a slice of them
// awake all that while. One still falling lands first; touched, a sleeper wakes.
TEST_F(TrafficCarTest, LoadPutsACarGoingOutOfRangeToSleepOnceItIsOnTheGround) {
    ground();
    GameObject& group = object("Cars", {0, 0, 0});
    auto makeCar = [&](const char* name, const Vec3& at) -> GameObject& {
        GameObject& c = boxObject(name, at, {1.8f, 1, 4}, false, &group);
        c.addComponent<Rigidbody>().mass = 1000;
        c.addComponent<Traffic>();
        object("AI", {0, 0, 0}, &c).addComponent<AIRig>();
        return c;
    };
    GameObject& onGround = makeCar("OnGround", {0, 0.5f, 10});
    GameObject& falling = makeCar("Falling", {10, 100, 10});
    GameObject& player = object("Player", {0, 0, 0});
    player.setTag("Player");
    auto& load = object("Loader", {0, 0, 0}).addComponent<Load>();
    load.AICarPerent = &group;
    load.distance = 100;
    run(2.5f);  // the first pass at 2 s: both in range, the one dropped still falling
    ASSERT_TRUE(onGround.getComponent<Traffic>()->enabled());
    Rigidbody& rolling = *onGround.getComponent<Rigidbody>();
    rolling.WakeUp();
    rolling.setVelocity({0, 0, 2});  // on its way when it goes out of range
    player.transform().setPosition({0, 0, 500});
    run(0.6f);  // the pass at 3 s switches both off
    EXPECT_FALSE(onGround.getComponent<Traffic>()->enabled());
    EXPECT_TRUE(onGround.getComponent<Rigidbody>()->isSleeping());
    EXPECT_FALSE(falling.getComponent<Rigidbody>()->isSleeping());
    EXPECT_LT(falling.transform().position().y, 60.0f);  // and falls on
    // Something dropped onto the sleeper wakes it.
    boxObject("Crate", {0, 3, 10}, {1, 1, 1}).addComponent<Rigidbody>();
    run(1.0f);
    EXPECT_FALSE(onGround.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(TrafficCarTest, LoadSwitchesACarsNewPartsAfterTheOldOnesGo) {
    GameObject& group = object("Cars", {0, 0, 0});
    GameObject& c = object("Car", {0, 0, 100}, &group);
    c.addComponent<Traffic>();
    GameObject& oldAi = object("AI", {0, 0, 0}, &c);
    GameObject& player = object("Player", {0, 0, 0});
    player.setTag("Player");
    auto& load = object("Loader", {0, 0, 0}).addComponent<Load>();
    load.AICarPerent = &group;
    load.distance = 50;
    run(2.1f);
    ASSERT_FALSE(oldAi.activeSelf());
    // The rig's object renamed and a new one made, the look-ahead replaced: the far car is
    // switched off through its new parts, and the renamed child is no longer Load's.
    oldAi.setName("Old rig");
    oldAi.setActive(true);
    GameObject& newAi = object("AI", {0, 0, 0}, &c);
    world.destroy(*c.getComponent<Traffic>());
    run(0.02f);
    Traffic& t = c.addComponent<Traffic>();
    run(1.0f);
    EXPECT_FALSE(newAi.activeSelf());
    EXPECT_FALSE(t.enabled());
    EXPECT_TRUE(oldAi.activeSelf());
    player.transform().setPosition({0, 0, 90});
    run(1.0f);
    EXPECT_TRUE(newAi.activeSelf());
    EXPECT_TRUE(t.enabled());
}

// A car that stopped for the player stays stopped under Load while the player stands there: the
// passes switch its look-ahead on, not its rig, so it does not creep up and push the player.
TEST_F(TrafficCarTest, LoadLeavesACarHaltedForThePlayerStanding) {
    GameObject& group = object("Cars", {0, 0, 0});
    Car c = car();
    c.root->setParent(&group);
    GameObject& player = boxObject("Player", {0, 0.5f, 2.5f + 2}, {1, 1, 1});
    player.setTag("Player");
    auto& load = object("Loader", {0, 0, 0}).addComponent<Load>();
    load.AICarPerent = &group;
    load.distance = 50;
    for (int i = 0; i < 100; ++i) {  // 20 s, twenty passes
        run(0.2f);
        ASSERT_FALSE(c.ai->activeSelf()) << "at " << world.time() << " s";
    }
    EXPECT_TRUE(c.traffic->enabled());
    // Once the player has gone, the car's own 10 s count down starts it again.
    player.setActive(false);
    run(10.5f);
    EXPECT_TRUE(c.ai->activeSelf());
}

// An open route (loop off) ends with the car pulled up at its last point, as generated traffic
// needs at the end of its lane; a looped one drives on to the first point again.
TEST_F(TrafficCarTest, AnOpenRouteEndsWithTheCarStandingAtItsLastPoint) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "open");
        World w;
        auto make = [&](const char* name, const Vec3& at, GameObject* parent = nullptr) -> GameObject& {
            return placed(w, name, at, parent);
        };
        GameObject& floor = make("Ground", {0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {200, 1, 200};
        GameObject& route = make("Route", {0, 0, 0});
        make("P1", {0, 0.5f, 10}, &route);
        make("P2", {0, 0.5f, 20}, &route);
        GameObject& car = make("Car", {0, 0.6f, 0});
        car.addComponent<BoxCollider>().size = {1.8f, 1, 4};
        car.addComponent<Rigidbody>().mass = 1000;
        auto& rig = make("AI", {0, 0.6f, 0}, &car).addComponent<AIRig>();
        rig.setBody(&car);
        rig.route = &route;
        rig.speed = 7;
        rig.loop = loop;
        for (int i = 0; i < 250; ++i) w.step(1.0f / 50);  // 5 s: 35 m at 7 m/s, were it to drive on
        const Vec3 at = car.transform().position();
        const Vec3 v = car.getComponent<Rigidbody>()->velocity();
        if (!loop) {
            EXPECT_NEAR(at.z, 20 - rig.waypointRadius, 0.5f);
            EXPECT_LT(glm::length(Vec3(v.x, 0, v.z)), 0.05f);
        } else {
            EXPECT_GT(glm::length(Vec3(v.x, 0, v.z)), 5);  // still driving, back toward P1
            EXPECT_EQ(rig.currentPoint(), 0);
        }
    }
}

}  // namespace
}  // namespace pw::test
