#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/World.h"
#include "platform/kits/minimap/MiniMap.h"

namespace pw::runner {
namespace {

// The first place the player rode off the level's roads (the mini-map's road pieces, 1.5 units
// of kerb and verge allowed), looked at every quarter second while riding; none when the map
// has no roads or the ride kept to them. A vehicle hung under something (the tutorial's
// helicopter) is not riding.
std::optional<Vec3> offRoad(World& w) {
    const MiniMap* map = w.findObjectOfType<MiniMap>(true);
    const GameObject* player = w.findWithTag("Player");
    if (!map || !player || player->transform().parent()) return std::nullopt;
    const std::vector<MiniMapRoad> roads = map->roadPieces();
    if (roads.empty()) return std::nullopt;
    const Vec3 p = player->transform().position();
    for (const MiniMapRoad& r : roads) {
        const float a = glm::radians(r.yaw);
        const float dx = p.x - r.centre.x, dz = p.z - r.centre.z;
        const float across = dx * std::cos(a) - dz * std::sin(a), along = dx * std::sin(a) + dz * std::cos(a);
        if (std::abs(across) <= r.halfSize.x + 1.5f && std::abs(along) <= r.halfSize.y + 1.5f) return std::nullopt;
    }
    return p;
}

// Every shipped level is cleared by the runner's autopilot on a fresh store: the
// route's checkpoints in turn, then 12 s parked in the bay, inside the level's own clock where
// it has one. A level the autopilot cannot clear is a content fault to fix in the level.
constexpr int kPlayerCar = 8;  // the car, spawnable from level 6 on

struct LevelRun {
    int index;
    int vehicle;
    bool pro = false;    // pro mode: the fences stand and touching one loses
    bool truck = false;  // a truck level: its own controller, the engine button, the clock
    int speed = 0;       // the autopilot's cruise speed; 0: its default (8)
};

std::string nameOf(const testing::TestParamInfo<LevelRun>& info) {
    const std::string level = "Level" + std::to_string(info.param.index);
    if (info.param.truck) return level + "Truck" + (info.param.pro ? "Pro" : "");
    const std::string name =
        level + (info.param.vehicle == kPlayerCar ? "Car" : "Bike") + std::to_string(info.param.vehicle);
    return info.param.speed ? name + "At" + std::to_string(info.param.speed) : name;
}

class LevelsWinnable : public testing::TestWithParam<LevelRun> {};

TEST_P(LevelsWinnable, TheAutopilotClearsTheLevel) {
    const LevelRun run = GetParam();
    std::ostringstream script;
    script << "prefs SelectedVehicle " << run.vehicle << "\n"
           << "prefs Vehicle" << run.vehicle << " 1\n"
           << "prefs mode " << (run.pro ? 1 : 0) << "\n"
           << "start " << run.index << "\n"
           << "seconds 1\n";
    // Level 1 opens on its objective and cut scene; the others go straight to the controls.
    // A truck waits for its engine after the controls are chosen.
    if (run.index == 1) script << "click Level/Canvas/ObjectiveDialogue/ContinueButton\nframes 2\n";
    if (run.truck) script << "call @BackupGameControllerScript skipCutScene\nframes 2\n";
    script << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\n";
    if (run.truck) script << "click Level/Canvas/DrivingControls/EngineButton\nframes 1\n";
    script << "drive route";
    if (run.speed) script << " " << run.speed;
    script << "\nseconds 240\n";

    RunOptions o;
    o.content = PARKWAY_CONTENT_DIR;
    o.seed = 1;
    std::ostringstream err;
    Runner runner(o, err);
    double clearedAt = -1, startedAt = -1;
    bool lost = false;
    std::optional<Vec3> strayed;
    int frame = 0;
    auto seen = [&](World& w, bool playing, bool over, bool cleared) {
        if (startedAt < 0 && playing) startedAt = w.time();
        if (playing && !strayed && ++frame % 15 == 0) strayed = offRoad(w);
        if (over) lost = true;
        if (clearedAt < 0 && cleared) {
            clearedAt = w.time();
            runner.stop();
        }
    };
    runner.onFrame([&](World& w) {
        if (auto* level = w.findObjectOfType<GameControllerScript>())
            seen(w, level->currentState == GameState::isGamePlay, level->currentState == GameState::isGameOver,
                 level->currentState == GameState::isLevelClear);
        if (auto* level = w.findObjectOfType<BackupGameControllerScript>())
            seen(w, level->currentState == BackupGameState::isGamePlay,
                 level->currentState == BackupGameState::isGameOver,
                 level->currentState == BackupGameState::isLevelClear);
    });
    ASSERT_EQ(runner.run(parseScript(script.str(), "win.scn")), kPassed) << err.str();
    EXPECT_FALSE(lost) << "the level was lost on the way";
    if (strayed)
        ADD_FAILURE() << "the route leaves the road at " << strayed->x << ", " << strayed->z
                      << ": a checkpoint or the road is out of place";
    ASSERT_GE(clearedAt, 0) << "level " << run.index << " was not cleared in 240 s of driving";
    std::printf("level %d, %s %d: cleared %.1f s after the controls were chosen\n", run.index,
                run.truck ? "truck" : run.vehicle == kPlayerCar ? "car" : "bike", run.vehicle,
                clearedAt - startedAt);
    RecordProperty("clearSeconds", std::to_string(clearedAt - startedAt));
}

// Bike 0 is the default vehicle and the slowest; bike 7 the fastest and strongest.
// The tutorial (the helicopter carries the bike to the finish) and the events level.
INSTANTIATE_TEST_SUITE_P(Events, LevelsWinnable,
                         testing::Values(LevelRun{4, 0}, LevelRun{4, 7}, LevelRun{7, 0}, LevelRun{7, 7}), nameOf);
INSTANTIATE_TEST_SUITE_P(Generated, LevelsWinnable,
                         testing::Values(LevelRun{9, 0}, LevelRun{9, 7}, LevelRun{11, 0}, LevelRun{11, 7},
                                         LevelRun{14, 0}, LevelRun{14, 7}, LevelRun{15, 0}, LevelRun{15, 7},
                                         LevelRun{16, 0}, LevelRun{16, 7}, LevelRun{17, 0}, LevelRun{17, 7},
                                         LevelRun{18, 0}, LevelRun{18, 7}, LevelRun{19, 0}, LevelRun{19, 7},
                                         LevelRun{20, 0}, LevelRun{20, 7}, LevelRun{21, 0, true},
                                         LevelRun{21, 7, true}, LevelRun{22, 0}, LevelRun{22, 7}, LevelRun{23, 0},
                                         LevelRun{23, 7}, LevelRun{24, 0}, LevelRun{24, 7}, LevelRun{25, 0},
                                         LevelRun{25, 7}),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(Career, LevelsWinnable,
                         testing::Values(LevelRun{1, 0}, LevelRun{1, 7}, LevelRun{2, 0}, LevelRun{2, 7}, LevelRun{3, 0},
                                         LevelRun{3, 7}, LevelRun{6, 0}, LevelRun{6, 7}, LevelRun{6, kPlayerCar},
                                         LevelRun{8, 0}, LevelRun{8, 7},
                                         LevelRun{10, 0}, LevelRun{10, 7}),
                         nameOf);

// The traffic levels once more, ridden faster (11 against 8) on the fastest bike: the autopilot
// then catches up with more cars and meets the oncoming ones at other places.
INSTANTIATE_TEST_SUITE_P(TrafficFaster, LevelsWinnable,
                         testing::Values(LevelRun{8, 7, false, false, 11}, LevelRun{10, 7, false, false, 11},
                                         LevelRun{11, 7, false, false, 11}, LevelRun{14, 7, false, false, 11},
                                         LevelRun{15, 7, false, false, 11}, LevelRun{16, 7, false, false, 11},
                                         LevelRun{17, 7, false, false, 11}, LevelRun{18, 7, false, false, 11},
                                         LevelRun{19, 7, false, false, 11}, LevelRun{20, 7, false, false, 11},
                                         LevelRun{21, 7, true, false, 11}, LevelRun{22, 7, false, false, 11},
                                         LevelRun{23, 7, false, false, 11}, LevelRun{24, 7, false, false, 11},
                                         LevelRun{25, 7, false, false, 11}),
                         nameOf);

// Truck levels spawn their own truck whatever the menu chose. In pro mode their fences stand
// inside the guard rails, and the rig must still fit between them.
INSTANTIATE_TEST_SUITE_P(Trucks, LevelsWinnable,
                         testing::Values(LevelRun{5, 0, false, true}, LevelRun{12, 0, false, true},
                                         LevelRun{13, 0, false, true}, LevelRun{12, 0, true, true}),
                         nameOf);

}  // namespace
}  // namespace pw::runner
