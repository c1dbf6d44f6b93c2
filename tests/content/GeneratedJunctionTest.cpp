#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "level/GameControllerScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeRider.h"
#include "platform/physics/Rigidbody.h"

namespace pw::runner {
namespace {

// The signalled junction parkway-levelgen puts on a generated level, ridden through by the
// runner's autopilot on the slowest and the fastest bike: the crossing cars drive through it both
// ways and stop at their red, no two cars' footprints overlap, nothing comes within 0.5 m of the
// player, and the player stops at the route's red and rides on at the green.

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// A car's footprint, 1.8 x 4 (prefabs/traffic-path-car.json), as its corners on the ground.
std::array<Vec3, 4> footprint(const GameObject& car) {
    const Transform& t = car.transform();
    std::array<Vec3, 4> c{};
    int i = 0;
    for (float x : {-0.9f, 0.9f})
        for (float z : {-2.0f, 2.0f}) c[static_cast<size_t>(i++)] = flat(t.transformPoint(Vec3(x, 0, z)));
    return c;
}

// Two footprints overlap unless an edge of one separates them (they are rectangles).
bool overlap(const std::array<Vec3, 4>& a, const std::array<Vec3, 4>& b) {
    for (const auto* box : {&a, &b})
        for (const Vec3 axis : {(*box)[1] - (*box)[0], (*box)[2] - (*box)[0]}) {
            float aMin = 1e9f, aMax = -1e9f, bMin = 1e9f, bMax = -1e9f;
            for (const Vec3& p : a) aMin = std::min(aMin, glm::dot(p, axis)), aMax = std::max(aMax, glm::dot(p, axis));
            for (const Vec3& p : b) bMin = std::min(bMin, glm::dot(p, axis)), bMax = std::max(bMax, glm::dot(p, axis));
            if (aMax < bMin || bMax < aMin) return false;
        }
    return true;
}

// The gap between a point and a car's footprint.
float gapTo(const GameObject& car, const Vec3& p) {
    const Vec3 local = car.transform().inverseTransformPoint(p);
    const float dx = std::max(0.0f, std::abs(local.x) - 0.9f), dz = std::max(0.0f, std::abs(local.z) - 2.0f);
    return std::sqrt(dx * dx + dz * dz);
}

struct Crossing {
    Vec3 last{0};
    bool seen = false;
    float driven = 0;                 // along its way, all told
    int toTheRight = 0, toTheLeft = 0;  // times it crossed the route's middle, each way
    bool stoodAtRed = false;          // it stood short of its own barrier while it was up
    float gap = 1e9f;                 // from the player, at the least
};

// A ride: the level, the bike, and how long the player waits at the start before setting off
// (a wait that brings him to the junction while the route's signal is red).
struct Ride {
    int index, bike;
    int wait;
};

class GeneratedJunction : public testing::TestWithParam<Ride> {};

TEST_P(GeneratedJunction, CrossingCarsAndThePlayerKeepToTheSignal) {
    const auto [index, bike, wait] = GetParam();
    std::ostringstream script;
    script << "prefs SelectedVehicle " << bike << "\nprefs Vehicle" << bike << " 1\nprefs mode 0\nstart " << index
           << "\nseconds 1\n"
           << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\nseconds " << wait
           << "\ndrive route\nseconds 240\n";
    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err;
    Runner runner(o, err);
    std::map<std::string, Crossing> crossing;
    bool cleared = false, waitedAtRed = false, ranTheRed = false, wentOnGreen = false, wentOnAmber = false;
    bool mustStop = false;
    float lastAlong = -1e9f;
    int crashes = 0;
    std::string overlapping;
    runner.onFrame([&](World& w) {
        auto* level = w.findObjectOfType<GameControllerScript>();
        const GameObject* pad = w.find("Roads/JunctionPad");
        const GameObject* cars = w.find("CrossingCars");
        if (!level || !pad || !cars) return;
        const Vec3 centre = flat(pad->transform().position());
        const Vec3 along = glm::normalize(flat(pad->transform().forward()));
        const Vec3 across(along.z, 0, -along.x);  // the route's right
        auto barrierUp = [&](const char* name) {
            const GameObject* b = w.find(std::string("Junction/") + name, true);
            return b && b->activeSelf();
        };
        const GameObject* player = level->currentState == GameState::isGamePlay ? w.findWithTag("Player") : nullptr;
        for (const GameObject* car : cars->children()) {
            Crossing& c = crossing[car->name()];
            const Vec3 at = flat(car->transform().position());
            const float side = glm::dot(at - centre, across);
            if (c.seen) {
                const float before = glm::dot(c.last - centre, across);
                c.driven += glm::length(at - c.last);
                if (before < 0 && side >= 0) ++c.toTheRight;
                if (before > 0 && side <= 0) ++c.toTheLeft;
                // Standing still short of its own barrier (the one across its lane) while it is up.
                const bool rightward = glm::dot(at - centre, along) < 0;
                const float toLine = rightward ? -9.0f - side : side - 9.0f;
                if (glm::length(at - c.last) < 1e-4f && toLine > 0 && toLine < 9 &&
                    barrierUp(rightward ? "FromLeftBarrier" : "FromRightBarrier"))
                    c.stoodAtRed = true;
            }
            c.last = at;
            c.seen = true;
            if (player) c.gap = std::min(c.gap, gapTo(*car, player->transform().position()));
        }
        // No two cars of the level, crossing or on the route, ever stand in one another.
        std::vector<const GameObject*> all;
        for (const char* group : {"CrossingCars", "OncomingCars", "AheadCars", "ParkedCars"})
            if (const GameObject* g = w.find(group))
                for (const GameObject* car : g->children()) all.push_back(car);
        for (size_t i = 0; i < all.size() && overlapping.empty(); ++i)
            for (size_t k = i + 1; k < all.size(); ++k)
                if (overlap(footprint(*all[i]), footprint(*all[k])))
                    overlapping = all[i]->name() + " and " + all[k]->name();
        if (player) {
            const Vec3 p = flat(player->transform().position());
            const float toward = glm::dot(p - centre, along);  // -11 at the route's barrier
            const bool inLane = std::abs(glm::dot(p - centre, across)) < 5;
            const bool red = barrierUp("RouteBarrier");
            const auto* rb = player->getComponent<Rigidbody>();
            if (inLane && red && toward > -20 && toward < -11 && rb && glm::length(rb->velocity()) < 0.3f)
                waitedAtRed = true;
            // A red the bike meets with room to stop short of it (at the autopilot's braking) must
            // stop it; one that comes up with the bike too near is ridden through, as a careful
            // rider does.
            const float speed = glm::length(flat(rb ? rb->velocity() : Vec3(0)));
            if (!red) mustStop = false;
            if (red && inLane && toward > -45 && toward < -11 - (speed * speed / 6 + 1)) mustStop = true;
            if (inLane && lastAlong < -11 && toward >= -11) (red ? (mustStop ? ranTheRed : wentOnAmber) : wentOnGreen) = true;
            lastAlong = toward;
        }
        crashes = std::max(crashes, MotorbikeRider::crashesCount(w));
        if (level->currentState == GameState::isLevelClear) {
            cleared = true;
            runner.stop();
        }
    });
    ASSERT_EQ(runner.run(parseScript(script.str(), "junction.scn")), kPassed) << err.str();
    EXPECT_TRUE(cleared) << "level " << index << " was not cleared";
    EXPECT_EQ(crashes, 0) << "the bike crashed on the way";
    EXPECT_EQ(overlapping, "") << "two cars overlapped";
    ASSERT_FALSE(crossing.empty()) << "level " << index << " has no crossing cars";
    for (const auto& [name, c] : crossing) {
        SCOPED_TRACE(name);
        std::printf("level %d, bike %d, %s: drove %.0f m, crossed %d right and %d left, %s at red, %.2f m from the player\n",
                    index, bike, name.c_str(), c.driven, c.toTheRight, c.toTheLeft, c.stoodAtRed ? "stood" : "never stood",
                    c.gap);
        EXPECT_GE(c.toTheRight, 1) << "it never drove through to the right";
        EXPECT_GE(c.toTheLeft, 1) << "it never drove through to the left";
        EXPECT_TRUE(c.stoodAtRed) << "it never stopped at its red";
        EXPECT_GT(c.gap, 0.5) << "it came at the player";
    }
    std::printf("level %d, bike %d, %d s wait: the player %s at a red, rode in on %s%s%s\n", index, bike, wait,
                waitedAtRed ? "stood" : "never stood", wentOnGreen ? "the green" : "",
                wentOnAmber ? " a red too late to stop for" : "", ranTheRed ? " the red" : "");
    EXPECT_TRUE(wentOnGreen || wentOnAmber) << "the player never rode into the junction";
    EXPECT_FALSE(ranTheRed) << "the player rode past the route's red barrier";
    if (wait > 0) {
        // Brought to the junction while it is red, he stands at the barrier, then rides on.
        EXPECT_TRUE(waitedAtRed) << "the player never stood at the red (or the wait no longer brings him to one)";
        EXPECT_TRUE(wentOnGreen) << "the player did not ride on at the green";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedJunction,
                         testing::Values(Ride{14, 7, 0}, Ride{17, 7, 0}, Ride{24, 0, 0}, Ride{14, 0, 9}, Ride{17, 7, 13},
                                         Ride{24, 0, 9}),
                         [](const testing::TestParamInfo<Ride>& info) {
                             return "Level" + std::to_string(info.param.index) + "Bike" + std::to_string(info.param.bike) +
                                    (info.param.wait ? "After" + std::to_string(info.param.wait) + "s" : "");
                         });

}  // namespace
}  // namespace pw::runner
