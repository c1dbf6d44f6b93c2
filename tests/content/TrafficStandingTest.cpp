#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "level/GameControllerScript.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "traffic/Traffic.h"

namespace pw::runner {
namespace {

// A player who stops in a lane of a shipped level and waits there a minute: the traffic that
// comes up behind or toward him stops and waits too, and nothing pushes him down the road.
// One test for the three levels: each ride is a minute of play.
struct Stand {
    int index;
    const char* lane;  // the car whose lane the player stands in, ahead of it
    float ahead;       // how far ahead of that car, along its heading
};

TEST(TrafficStanding, APlayerStandingInALaneForAMinuteIsNotPushed) {
    for (const Stand s : {Stand{8, "PathCars/Car5", 35}, Stand{11, "OncomingCars/Oncoming1", 30},
                          Stand{24, "OncomingCars/Oncoming2", 30}}) {
        SCOPED_TRACE("level " + std::to_string(s.index));
        std::ostringstream script;
        script << "prefs SelectedVehicle 0\nprefs mode 0\nstart " << s.index << "\nseconds 1\n"
               << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\nseconds 62\n";
        RunOptions o;
        o.content = PARKWAY_CONTENT_DIR;
        o.seed = 1;
        std::ostringstream err;
        Runner runner(o, err);
        Vec3 stoodAt{0};
        double placedAt = -1;
        float moved = 0;
        bool laneCarHalted = false;
        runner.onFrame([&](World& w) {
            auto* level = w.findObjectOfType<GameControllerScript>();
            GameObject* player = w.findWithTag("Player");
            if (!level || level->currentState != GameState::isGamePlay || !player) return;
            while (player->parent()) player = player->parent();
            GameObject* car = w.find(s.lane);
            if (!car) return;
            if (placedAt < 0) {
                // In the middle of the car's lane, facing the way the lane runs.
                const Vec3 f = car->transform().forward();
                const Vec3 at = car->transform().position() + glm::normalize(Vec3(f.x, 0, f.z)) * s.ahead;
                stoodAt = Vec3(at.x, 0.3f, at.z);
                Physics::moveObject(*player, stoodAt, math::fromEuler({0, glm::degrees(std::atan2(f.x, f.z)), 0}),
                                    true);
                placedAt = w.time();
                return;
            }
            if (w.time() - placedAt < 1) {
                stoodAt = player->transform().position();  // settled on its wheels
                return;
            }
            const Vec3 d = player->transform().position() - stoodAt;
            moved = std::max(moved, glm::length(Vec3(d.x, 0, d.z)));
            if (const Traffic* t = car->getComponent<Traffic>(); t && !t->isCarMoving) laneCarHalted = true;
            if (w.time() - placedAt > 61) runner.stop();
        });
        ASSERT_EQ(runner.run(parseScript(script.str(), "stand.scn")), kPassed) << err.str();
        ASSERT_GE(placedAt, 0) << "the level never reached play";
        std::printf("level %d: the player standing in %s's lane moved %.2f m in 60 s\n", s.index, s.lane, moved);
        EXPECT_TRUE(laneCarHalted) << s.lane << " never came up to the player";
        EXPECT_LE(moved, 0.5f);
    }
}

}  // namespace
}  // namespace pw::runner
