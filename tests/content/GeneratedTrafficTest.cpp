#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "level/GameControllerScript.h"
#include "parkway/Heading.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kits/motorbike/MotorbikeRider.h"

namespace pw::runner {
namespace {

// The traffic that parkway-levelgen places in a shipped level, ridden through by the runner's
// autopilot on the slowest and the fastest bike: every oncoming car drives toward the player and passes it in
// its own lane, the parked cars stay where they stand, the slow cars ahead in the player's lane
// are caught up with and passed, the cars waiting at the kerb give way (they pull out only once
// the player has gone by, and never touch him), and the ride ends in a level clear without a crash.
struct Watched {
    Vec3 start{0};
    float travelled = 0;            // from where it stood at the start, at the most
    float gap = 1e9f;               // between the player and the car's footprint, at the least
    Vec3 gapAt{0};                  // where the player was then
    bool passedPlayer = false;      // it came within 12 m of the player
    bool behindPlayer = false;      // the player got 5 m ahead of it (a car ahead of him, passed)
    float passedShortOfStand = -1;  // a car ahead: how far it was from its stand at the kerb then
    // A car waiting to pull out: how far the player was past it (along its heading as it waited)
    // when it first moved, and whether it was holding for him then.
    Vec3 facing{0};
    bool pulledOut = false;
    float playerPastAtPullOut = 0;
};

// The levels whose roads give the autopilot room to pass the cars ahead before they pull in at
// the kerb: a straight of 45 m or more with the other lane clear. On 20 and 25 they pull in first.
constexpr int kPassedOnTheRoad[] = {15, 17, 19, 22, 23, 24};

class GeneratedTraffic : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GeneratedTraffic, OncomingCarsDriveByAndTheLevelIsClearedWithoutACrash) {
    const auto [index, bike] = GetParam();
    std::ostringstream script;
    script << "prefs SelectedVehicle " << bike << "\nprefs Vehicle" << bike << " 1\nprefs mode 0\nstart " << index
           << "\nseconds 1\n"
           << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\ndrive route\nseconds 240\n";
    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err;
    Runner runner(o, err);
    std::map<std::string, Watched> oncoming, parked, ahead, pullout;
    bool cleared = false, lost = false;
    int crashes = 0;
    auto watch = [](World& w, const char* group, std::map<std::string, Watched>& cars, const GameObject* player) {
        const GameObject* g = w.find(group);
        if (!g) return;
        for (const GameObject* car : g->children()) {
            const Vec3 at = car->transform().position();
            Watched& c = cars.try_emplace(car->name(), Watched{at}).first->second;
            c.travelled = std::max(c.travelled, glm::length(Vec3(at.x - c.start.x, 0, at.z - c.start.z)));
            if (player) {
                const Vec3 p = player->transform().position();
                if (glm::length(Vec3(at.x - p.x, 0, at.z - p.z)) < 12) c.passedPlayer = true;
                if (car->transform().inverseTransformPoint(p).z > 5 && c.passedPlayer) c.behindPlayer = true;
                // The car's footprint is 1.8 x 4 (prefabs/traffic-path-car.json).
                const Vec3 local = car->transform().inverseTransformPoint(p);
                const float dx = std::max(0.0f, std::abs(local.x) - 0.9f),
                            dz = std::max(0.0f, std::abs(local.z) - 2.0f);
                const float gap = std::sqrt(dx * dx + dz * dz);
                if (gap < c.gap) {
                    c.gap = gap;
                    c.gapAt = p;
                }
            }
        }
    };
    runner.onFrame([&](World& w) {
        auto* level = w.findObjectOfType<GameControllerScript>();
        if (!level) return;
        const GameObject* player = level->currentState == GameState::isGamePlay ? w.findWithTag("Player") : nullptr;
        watch(w, "OncomingCars", oncoming, player);
        watch(w, "ParkedCars", parked, player);
        watch(w, "AheadCars", ahead, player);
        watch(w, "PulloutCars", pullout, player);
        if (const GameObject* g = w.find("AheadCars"); g && player)
            for (const GameObject* car : g->children()) {
                Watched& c = ahead[car->name()];
                const GameObject* lane = w.find("AheadLane" + car->name().substr(std::string("Ahead").size()));
                if (c.behindPlayer && c.passedShortOfStand < 0 && lane && !lane->children().empty())
                    c.passedShortOfStand = glm::length(
                        flat(car->transform().position() - lane->children().back()->transform().position()));
            }
        if (const GameObject* g = w.find("PulloutCars"); g && player)
            for (const GameObject* car : g->children()) {
                Watched& c = pullout[car->name()];
                if (c.facing == Vec3(0)) c.facing = car->transform().forward();
                if (!c.pulledOut && c.travelled > 0.05f) {
                    c.pulledOut = true;
                    c.playerPastAtPullOut = glm::dot(player->transform().position() - c.start, c.facing);
                }
            }
        crashes = std::max(crashes, MotorbikeRider::crashesCount(w));
        if (level->currentState == GameState::isGameOver) lost = true;
        if (level->currentState == GameState::isLevelClear) {
            cleared = true;
            runner.stop();
        }
    });
    ASSERT_EQ(runner.run(parseScript(script.str(), "traffic.scn")), kPassed) << err.str();
    EXPECT_TRUE(cleared) << "level " << index << " was not cleared";
    EXPECT_FALSE(lost);
    EXPECT_EQ(crashes, 0) << "the bike crashed on the way";
    ASSERT_FALSE(oncoming.empty()) << "level " << index << " has no oncoming traffic";
    for (const auto& [name, c] : oncoming) {
        SCOPED_TRACE(name);
        std::printf("level %d, bike %d, %s: drove %.0f m, %.2f m from the player at (%.0f, %.0f)\n", index, bike,
                    name.c_str(), c.travelled, c.gap, c.gapAt.x, c.gapAt.z);
        EXPECT_GT(c.travelled, 20) << "it did not drive";
        EXPECT_TRUE(c.passedPlayer) << "it never met the player";
        // A car that keeps its lane passes a bike in the middle of the road with room to spare.
        EXPECT_GT(c.gap, 1.0) << "it came into the player's path";
    }
    for (const auto& [name, c] : ahead) {
        SCOPED_TRACE(name);
        std::printf("level %d, bike %d, %s: drove %.0f m, %.2f m from the player at (%.0f, %.0f)\n", index, bike,
                    name.c_str(), c.travelled, c.gap, c.gapAt.x, c.gapAt.z);
        std::printf("level %d, bike %d, %s: passed %.0f m short of its stand\n", index, bike, name.c_str(),
                    c.passedShortOfStand);
        EXPECT_GT(c.travelled, 20) << "it did not drive";
        EXPECT_TRUE(c.behindPlayer) << "the player never passed it";
        // Where the road gives room, it is passed out on the road, not waited out to its stand at
        // the kerb (level 24's was followed for 90 s at its pace while the other lane stood clear).
        if (std::find(std::begin(kPassedOnTheRoad), std::end(kPassedOnTheRoad), index) != std::end(kPassedOnTheRoad)) {
            EXPECT_GT(c.passedShortOfStand, 20) << "it was passed only as it pulled in at its stand";
        }
        // Passed with room: the player goes round it, never through it.
        EXPECT_GT(c.gap, 0.5) << "the player ran into it";
    }
    for (const auto& [name, c] : pullout) {
        SCOPED_TRACE(name);
        std::printf(
            "level %d, bike %d, %s: pulled out with the player %.0f m past it, drove %.0f m, %.2f m from him at "
            "(%.0f, %.0f)\n",
            index, bike, name.c_str(), c.playerPastAtPullOut, c.travelled, c.gap, c.gapAt.x, c.gapAt.z);
        EXPECT_TRUE(c.pulledOut) << "it never pulled out";
        // GiveWay's clearAhead: he is by once 10 m past its middle.
        EXPECT_GT(c.playerPastAtPullOut, 10) << "it pulled out before the player had gone by";
        EXPECT_GT(c.travelled, 20) << "it did not drive on";
        EXPECT_GT(c.gap, 0.5) << "it came into the player";
    }
    for (const auto& [name, c] : parked) {
        SCOPED_TRACE(name);
        EXPECT_LT(c.travelled, 0.5) << "a parked car moved";
        EXPECT_GT(c.gap, 1.0) << "it stands in the player's path";
        EXPECT_TRUE(c.passedPlayer) << "the player never rode past it";
    }
}

// Every generated level with traffic, from one car to the densest: the reversing bays, the time
// trials and the pro-mode route among them.
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedTraffic,
                         testing::Combine(testing::Values(11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25),
                                          testing::Values(0, 7)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) + "Bike" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace pw::runner
