#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/GameControllerScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace pw::runner {
namespace {

// Traffic left to itself while the player lingers off its road: it keeps flowing, every car
// gets through the signals, none is shoved off the road and no two end up in one spot.
struct Car {
    Vec3 last{0};
    double standingSince = -1;  // game time it last stopped; -1 while it drives
    double longestStand = 0;
    float travelled = 0;
    float highest = -1e9f;  // above where it started
    float startY = 0;
};

// A point given as the level description lays it out, turned with the level by its "heading"
// about the route's first point, as the generator turns it.
Vec3 onLevel(int index, Vec3 p) {
    std::ifstream in(std::string(PARKWAY_CONTENT_DIR) + "/level-routes.json");
    const nlohmann::json routes = nlohmann::json::parse(in);
    for (const auto& level : routes["levels"]) {
        if (level["index"] != index) continue;
        const double a = glm::radians(level.value("heading", 0.0)), c = std::cos(a), sn = std::sin(a);
        const float ox = level["route"][0][0], oz = level["route"][0][1];
        const float dx = p.x - ox, dz = p.z - oz;
        return Vec3(ox + dx * c + dz * sn, p.y, oz - dx * sn + dz * c);
    }
    ADD_FAILURE() << "no level " << index << " in level-routes.json";
    return p;
}

struct Ride {
    int index;
    double seconds;
    // Where the bike waits, off the road, from a game time on (none: at its start point).
    std::vector<std::pair<double, Vec3>> waits;
};

// Runs the level with the bike waiting where the ride says and samples every traffic car twice
// a second.
std::map<std::string, Car> linger(const Ride& ride, float& closestPair, std::string& closestNames) {
    std::ostringstream script;
    script << "prefs SelectedVehicle 0\nprefs mode 0\nstart " << ride.index << "\nseconds 1\n"
           << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\nseconds " << ride.seconds << "\n";
    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err;
    Runner runner(o, err);
    std::map<std::string, Car> cars;
    closestPair = 1e9f;
    double nextSample = 0;
    size_t waited = 0;
    runner.onFrame([&](World& w) {
        if (waited < ride.waits.size() && w.time() >= ride.waits[waited].first)
            if (GameObject* bike = w.findWithTag("Player")) {
                while (bike->parent()) bike = bike->parent();
                Physics::moveObject(*bike, ride.waits[waited++].second, bike->transform().rotation(), true);
            }
        if (w.time() < nextSample) return;
        nextSample = w.time() + 0.5;
        std::vector<std::pair<GameObject*, Vec3>> now;
        for (GameObject* g : w.findAllWithTag("traffic")) {
            if (!g->getComponent<Rigidbody>()) continue;
            const std::string& name = g->name();  // every car in these levels has a name of its own
            const Vec3 at = g->transform().position();
            auto [it, fresh] = cars.try_emplace(name);
            Car& c = it->second;
            if (fresh) {
                c.last = at;
                c.startY = at.y;
            }
            const float step = glm::length(Vec3(at.x - c.last.x, 0, at.z - c.last.z));
            c.travelled += step;
            c.last = at;
            c.highest = std::max(c.highest, at.y - c.startY);
            if (step < 0.25f) {
                if (c.standingSince < 0) c.standingSince = w.time();
                c.longestStand = std::max(c.longestStand, w.time() - c.standingSince);
            } else {
                c.standingSince = -1;
            }
            now.emplace_back(g, at);
        }
        // How far apart two cars' footprints (1.8 x 4) are, seen from the first: below 0 one
        // stands in the other.
        if (w.time() > 5)
            for (size_t i = 0; i < now.size(); ++i)
                for (size_t j = i + 1; j < now.size(); ++j) {
                    const Vec3 local = now[i].first->transform().inverseTransformPoint(now[j].second);
                    const float gap = std::max(std::abs(local.x) - 1.8f, std::abs(local.z) - 4.0f);
                    if (gap < closestPair) {
                        closestPair = gap;
                        closestNames = now[i].first->name() + " and " + now[j].first->name();
                    }
                }
    });
    EXPECT_EQ(runner.run(parseScript(script.str(), "linger.scn")), kPassed) << err.str();
    return cars;
}

TEST(TrafficFlow, Level8RingFlowsThroughItsSignalWhileThePlayerLingers) {
    float closest = 0;
    std::string pair;
    const auto cars = linger({8, 90, {}}, closest, pair);
    ASSERT_GE(cars.size(), 12u);  // six released on the three paths, six path cars and the wreck
    for (const auto& [name, c] : cars) {
        SCOPED_TRACE(name);
        std::printf("level 8, %s: drove %.0f m, stood at most %.1f s, rose %.2f m\n", name.c_str(), c.travelled,
                    c.longestStand, c.highest);
        // The ring is 480 m round: most of a lap in 90 s, queues at the signal included.
        EXPECT_GT(c.travelled, 250);
        // A red phase (9 s), the restart wait and a short queue; a car that never gets through
        // its green stands for good.
        EXPECT_LT(c.longestStand, 25);
        // Nothing shoved onto the kerb or over it (the wreck is set on its wheels, 3 m up).
        if (name.rfind("Wreck", 0) != 0) {
            EXPECT_LT(c.highest, 0.5f);
        }
    }
    std::printf("closest footprints %.2f m apart: %s\n", closest, pair.c_str());
    EXPECT_GT(closest, -0.3f) << pair << " ran into one another";
}

TEST(TrafficFlow, Level24OncomingCarsQueueAtTheEndOfTheirLane) {
    float closest = 0;
    std::string pair;
    // Beside the middle of the route first, so that the cars far up the lane drive too, then
    // beside the start, where the lane ends.
    const auto cars = linger(
        {24, 160, {{3, onLevel(24, Vec3(-48, 0.3f, 150))}, {60, onLevel(24, Vec3(14, 0.3f, -80))}}}, closest, pair);
    int queued = 0;
    for (const auto& [name, c] : cars) {
        std::printf("level 24, %s: drove %.0f m, stood at most %.1f s\n", name.c_str(), c.travelled, c.longestStand);
        if (name.rfind("Oncoming", 0) == 0 && c.travelled > 50) ++queued;
    }
    EXPECT_GE(queued, 6) << "the oncoming cars did not drive down to the end of their lane";
    std::printf("closest footprints %.2f m apart: %s\n", closest, pair.c_str());
    // Queued nose to tail, or side by side at the kerb, never one in another.
    EXPECT_GT(closest, 0.0f) << pair << " stand in one another";
}

}  // namespace
}  // namespace pw::runner
