// A car waiting at the kerb that gives way to the player: it stands while he comes up behind it or
// is alongside, pulls out once he has gone by or fallen far behind and the lane is clear, looks
// ahead for him once out, and parks again at the end of its route.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/kits/airig/AIRig.h"
#include "platform/physics/PhysicsFixture.h"
#include "traffic/GiveWay.h"
#include "traffic/Traffic.h"

namespace pw::test {
namespace {

constexpr float kFrame = 1.0f / 50;
constexpr float kKerb = 2.1f;  // the waiting car's middle, right of the lane's (x = 0)

class GiveWayTest : public PhysicsTest {
protected:
    struct Car {
        GameObject* root;
        GameObject* ai;
        GameObject* lamp;
        Traffic* traffic;
        GiveWay* giveWay;
    };

    GiveWayTest() { ground(200); }

    // Frames of play; `each` runs after every one.
    void run(float seconds, const std::function<void()>& each = {}) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
            world.step(kFrame);
            if (each) each();
        }
    }

    // A kinematic path car at the kerb facing +Z, as the level generator places one: its route
    // pulls out into the lane, runs along it and pulls in again 40 m on.
    Car car() {
        GameObject& route = object("Route", {0, 0, 0});
        const Vec3 points[] = {{1.2f, 0.5f, 5}, {0, 0.5f, 12}, {0, 0.5f, 28}, {kKerb, 0.5f, 37}, {kKerb, 0.5f, 42}};
        for (const Vec3& p : points) object("P", p, &route);
        GameObject& root = object("Car", {kKerb, 0.6f, 0});
        box(root, {1.8f, 1.1f, 4});
        body(root, 1000).isKinematic = true;
        GameObject& ai = object("AI", {0, 0, 0}, &root);
        auto& rig = ai.addComponent<AIRig>();
        rig.route = &route;
        rig.loop = false;
        rig.speed = 4;
        rig.waypointRadius = 2;
        auto marker = [&](const char* name, float yaw) -> GameObject& {
            GameObject& m = object(name, {0, 0.2f, 1.9f}, &root);
            m.transform().setLocalEulerAngles({0, yaw, 0});
            return m;
        };
        auto& t = root.addComponent<Traffic>();
        t.AI = &ai;
        t.raycastPoint = &marker("Ray1", 90);
        t.raycastPoint2 = &marker("Ray2", 70);
        t.raycastPoint3 = &marker("Ray3", 110);
        t.restartWait = 3;
        GameObject& lamp = object("Indicator", {-0.8f, 0.2f, 2}, &root);
        auto& g = root.addComponent<GiveWay>();
        g.indicators = {&lamp};
        return {&root, &ai, &lamp, &t, &g};
    }

    GameObject& player(const Vec3& at) {
        GameObject& p = boxObject("Player", at, {0.5f, 1.2f, 2});
        p.setTag("Player");
        body(p, 200).isKinematic = true;
        return p;
    }

    static void place(GameObject& o, const Vec3& at) { Physics::moveObject(o, at, Quat(1, 0, 0, 0), true); }

    // The smallest gap between the car's box and the player's, in the ground plane.
    static float gap(const GameObject& car, const GameObject& p) {
        const Vec3 local = car.transform().inverseTransformPoint(p.transform().position());
        const float dx = std::max(0.0f, std::abs(local.x) - 0.9f - 0.25f);
        const float dz = std::max(0.0f, std::abs(local.z) - 2.0f - 1.0f);
        return std::sqrt(dx * dx + dz * dz);
    }
};

// A player who stands at it, beside it or behind it, or sits in the lane just ahead of its nose,
// for a minute: the car keeps waiting where it is, blinking, and never touches him.
struct Stand {
    const char* name;
    Vec3 at;
};
void PrintTo(const Stand& s, std::ostream* os) { *os << s.name; }

class GiveWayStanding : public GiveWayTest, public testing::WithParamInterface<Stand> {};

TEST_P(GiveWayStanding, KeepsWaitingAMinuteWithoutMoving) {
    Car k = car();
    GameObject& p = player(GetParam().at);
    const Vec3 start = k.root->transform().position();
    int lampChanges = 0;
    bool lit = k.lamp->activeSelf();
    float moved = 0;
    run(60, [&] {
        moved = std::max(moved, glm::length(k.root->transform().position() - start));
        if (k.lamp->activeSelf() != lit) ++lampChanges, lit = !lit;
    });
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Waiting);
    EXPECT_LT(moved, 0.01f);
    EXPECT_GT(gap(*k.root, p), 0.2f);
    EXPECT_FALSE(k.ai->activeSelf());
    EXPECT_FALSE(k.traffic->enabled());
    EXPECT_NE(k.root->tag(), "traffic");  // a lane car passing it must not stop for it
    EXPECT_GT(lampChanges, 60) << "the indicator does not blink";
}

INSTANTIATE_TEST_SUITE_P(Player, GiveWayStanding,
                         testing::Values(Stand{"JustBehindAtTheKerb", {kKerb, 0.6f, -5.5f}},
                                         Stand{"AlongsideInTheLane", {0, 0.6f, 0}},
                                         Stand{"InTheLaneLevelWithItsNose", {0, 0.6f, 5}},
                                         Stand{"ComingUpBehind40mOff", {0, 0.6f, -40}}),
                         [](const testing::TestParamInfo<Stand>& info) { return std::string(info.param.name); });

// He rides by and stops in the lane 15 m ahead of it: the car pulls out, sees him and stops short;
// once he rides on it drives on and parks at the end of its route, untagged and its lamps off.
TEST_F(GiveWayTest, PullsOutOnceThePlayerHasGoneByStopsShortOfHimAndParksAtTheEnd) {
    Car k = car();
    GameObject& p = player({0, 0.6f, -40});
    const Vec3 start = k.root->transform().position();
    float nearest = 1e9f;
    bool movedBeforePassed = false;
    float z = -40;
    // Up past it at 8 m/s, to 15 m beyond its middle.
    run(7, [&] {
        z = std::min(z + 8 * kFrame, 15.0f);
        place(p, {0, 0.6f, z});
        if (z < k.giveWay->clearAhead && glm::length(k.root->transform().position() - start) > 0.01f)
            movedBeforePassed = true;
        nearest = std::min(nearest, gap(*k.root, p));
    });
    EXPECT_FALSE(movedBeforePassed) << "it pulled out before he had gone by";
    run(15, [&] { nearest = std::min(nearest, gap(*k.root, p)); });
    ASSERT_EQ(k.giveWay->state(), GiveWay::State::Out);
    EXPECT_EQ(k.root->tag(), "traffic");
    EXPECT_GT(k.root->transform().position().z, start.z + 3) << "it never pulled out";
    EXPECT_FALSE(k.traffic->isCarMoving) << "it is not standing behind him";
    EXPECT_GT(nearest, 0.3f) << "it came up into him";
    // He rides off: after its wait it drives on to the end of its route and parks there.
    p.setActive(false);
    run(20);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Parked);
    EXPECT_NEAR(k.root->transform().position().x, kKerb, 0.3f);
    EXPECT_GT(k.root->transform().position().z, 38);
    EXPECT_NE(k.root->tag(), "traffic");
    EXPECT_FALSE(k.traffic->enabled());
    EXPECT_FALSE(k.lamp->activeSelf());
}

// A looped route has no end: the car that pulled out drives on round it instead of parking.
TEST_F(GiveWayTest, OnALoopedRouteItDrivesOnInsteadOfParking) {
    Car k = car();
    k.ai->getComponent<AIRig>()->loop = true;
    player({-15, 0.6f, 45});  // gone by, and off its road
    run(20);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Out);
    EXPECT_TRUE(k.ai->activeSelf());
    EXPECT_EQ(k.root->tag(), "traffic");
}

// It does not wait for good: a player who came near and then fell far behind, or one who went by
// and parked far down the road, is given up on; one who never came near is still waited for.
struct Away {
    const char* name;
    Vec3 first, then;
    bool pullsOut;
};
void PrintTo(const Away& a, std::ostream* os) { *os << a.name; }

class GiveWayAway : public GiveWayTest, public testing::WithParamInterface<Away> {};

TEST_P(GiveWayAway, PullsOutOnlyOnceThePlayerCameNearAndIsGoneOrFarBehind) {
    const Away& c = GetParam();
    Car k = car();
    GameObject& p = player(c.first);
    run(3);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Waiting);
    place(p, c.then);
    run(3);
    EXPECT_EQ(k.giveWay->state() != GiveWay::State::Waiting, c.pullsOut);
    EXPECT_EQ(k.ai->activeSelf(), c.pullsOut);
}

INSTANTIATE_TEST_SUITE_P(Player, GiveWayAway,
                         testing::Values(Away{"CameTo30mBehindThenBack100m", {0, 0.6f, -30}, {0, 0.6f, -100}, true},
                                         Away{"WentByAndParked150mOn", {0, 0.6f, 8}, {0, 0.6f, 150}, true},
                                         Away{"NeverNearerThan120m", {0, 0.6f, -120}, {0, 0.6f, -120}, false}),
                         [](const testing::TestParamInfo<Away>& info) { return std::string(info.param.name); });

// Another car coming along the lane it would pull into holds it until that car is by.
TEST_F(GiveWayTest, WaitsForACarComingAlongTheLaneUntilItIsBy) {
    Car k = car();
    player({0, 0.6f, 45});  // he has gone by
    GameObject& other = boxObject("Other", {0, 0.6f, -30}, {1.8f, 1.1f, 4});
    other.setTag("traffic");
    body(other, 1000).isKinematic = true;
    const Vec3 start = k.root->transform().position();
    float z = -30;
    bool movedInTheWay = false;
    auto drive = [&] {
        z += 5 * kFrame;
        place(other, {0, 0.6f, z});
        if (z < k.giveWay->clearAhead && glm::length(k.root->transform().position() - start) > 0.01f)
            movedInTheWay = true;
    };
    run(7.5f, drive);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Waiting) << "it did not wait for the car in the lane";
    run(4, drive);
    EXPECT_FALSE(movedInTheWay) << "it pulled out in front of the car in the lane";
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Out) << "it waited on after the car had gone by";
}

// A car standing switched off behind it (Load switches cars far from the player off) is no
// reason to wait: switched on again, it looks ahead and sees this one.
TEST_F(GiveWayTest, DoesNotWaitForACarStandingSwitchedOff) {
    Car k = car();
    player({0, 0.6f, 45});
    GameObject& frozen = boxObject("Frozen", {0, 0.6f, -20}, {1.8f, 1.1f, 4});
    frozen.setTag("traffic");
    body(frozen, 1000).isKinematic = true;
    auto& t = frozen.addComponent<Traffic>();
    run(2);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Waiting);
    t.setEnabled(false);
    run(2);
    EXPECT_EQ(k.giveWay->state(), GiveWay::State::Out);
}

}  // namespace
}  // namespace pw::test
