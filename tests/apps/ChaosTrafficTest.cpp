#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "parkway/ChaosPlayer.h"
#include "parkway/ChaosRules.h"
#include "parkway/Runner.h"
#include "parkway/ScriptParser.h"
#include "platform/reflect/FieldText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace pw::runner {
namespace {

using Act = ChaosPlayer::Act;
using Spot = ChaosPlayer::Spot;

// A level got into play by hand, then one act of the chaos player, over and over.
std::string levelScript(int32_t level, double seconds) {
    std::ostringstream s;
    s << "prefs SecondTime 1\nprefs Vehicle0 1\nprefs Cash 1000\nprefs LevelsClearedAmature 24\n"
      << "prefs mode 0\nprefs SelectedVehicle 0\nstart " << level << "\nseconds 1\n"
      << "click Level/Canvas/ControlDialogue/ButtonsButton\nframes 2\nseconds " << seconds << "\n";
    return s.str();
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// What the act had done when it first stood at its spot.
struct Stood {
    uint64_t frame = 0;
    std::string goal;
    Spot spot = Spot::Behind;
    float fromSpot = 0;  // the player's distance from the spot by the goal
    float speed = 0;
    bool handsOff = false;
};

struct Played {
    std::optional<Stood> stood;
    std::optional<Vec3> start;  // the player's position when the level came into play
    Vec3 end{0, 0, 0};          // ... and after the last frame
    uint64_t frames = 0;
    std::string recording;
    int status = 0;
};

Played playAct(int32_t level, uint32_t seed, Act act, double seconds) {
    std::ostringstream err, rec;
    Runner r(RunOptions{PARKWAY_CONTENT_DIR, std::nullopt, 60, false, std::nullopt}, err);
    r.recordTo(rec);
    ChaosPlayer chaos(seed, act);
    Played p;
    r.onFrame([&](World& w) {
        GameObject* player = w.findWithTag("Player");
        if (!player || !levelInPlay(w)) return;
        // Before the next frame, as the runner calls it; a meeting act says no lines.
        EXPECT_TRUE(chaos.before(w).empty());
        const Rigidbody* body = player->getComponent<Rigidbody>();
        if (chaos.waiting() && !p.stood && chaos.goal()) {
            Stood s;
            s.frame = w.frameCount();
            s.goal = objectPath(*chaos.goal());
            s.spot = chaos.spot();
            const Vec3 at = player->transform().position();
            // The gap the act drew is not told: the nearest of the gaps it draws from.
            s.fromSpot = 1e9f;
            for (float gap : {0.3f, 0.8f, 1.0f, 1.2f, 1.6f, 2.0f, 2.5f, 3.5f})
                s.fromSpot = std::min(
                    s.fromSpot, glm::length(flat(ChaosPlayer::spotBy(*chaos.goal(), s.spot, gap, at) - at)));
            s.speed = body ? glm::length(body->velocity()) : 0.0f;
            s.handsOff = w.input().getAxis("Vertical") == 0 && w.input().getAxis("Horizontal") == 0;
            p.stood = s;
        }
        p.end = player->transform().position();
        if (!p.start) p.start = p.end;
    });
    p.status = r.run(parseScript(levelScript(level, seconds), "act.scn"));
    EXPECT_EQ(p.status, kPassed) << err.str();
    p.frames = r.summary().frames;
    p.recording = rec.str();
    return p;
}

// Each meeting act rides up to its car or barrier and ends stood at its spot by it, hands off:
// where the traffic-yields rule looks. The seeds are ones that draw each spot. The spot beside a car
// that drives on moves off with it, so the side is met at level 18's oncoming car (level 24's car
// ahead used to stand at a bend, for an oncoming car it took to be in its way).
TEST(ChaosTraffic, AMeetingActEndsStandingAtItsSpotByTheCarOrBarrier) {
    struct Case {
        int32_t level;
        uint32_t seed;
        Act act;
        Spot spot;
    };
    const Case cases[] = {
        {24, 10, Act::MeetCar, Spot::Behind},      {18, 5, Act::MeetCar, Spot::Beside},
        {24, 7, Act::MeetCar, Spot::InFront},      {16, 9, Act::MeetCar, Spot::Beside},
        {16, 1, Act::MeetCar, Spot::InFront},      {8, 1, Act::StopAtSignal, Spot::AtBarrier},
        {10, 4, Act::StopAtSignal, Spot::AtBarrier},
    };
    for (const Case& c : cases) {
        const std::string name = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed);
        const Played p = playAct(c.level, c.seed, c.act, 30);
        ASSERT_TRUE(p.stood) << name << ": never stood by a car or barrier";
        EXPECT_EQ(static_cast<int>(p.stood->spot), static_cast<int>(c.spot)) << name;
        EXPECT_LT(p.stood->fromSpot, 2.0f) << name << ": stood away from its spot by " << p.stood->goal;
        EXPECT_LT(p.stood->speed, 0.3f) << name;
        EXPECT_TRUE(p.stood->handsOff) << name;
    }
}

// All the act does is input, so its recording plays the same ride without it.
TEST(ChaosTraffic, AMeetingActsRecordingReplaysTheSameRide) {
    for (const Act act : {Act::MeetCar, Act::TrailCar, Act::OncomingLane}) {
        const Played p = playAct(24, 3, act, 25);
        ASSERT_EQ(p.status, kPassed);
        std::ostringstream err;
        Runner replay(RunOptions{PARKWAY_CONTENT_DIR, std::nullopt, 60, false, std::nullopt}, err);
        Vec3 end{0, 0, 0};
        replay.onFrame([&](World& w) {
            if (GameObject* player = w.findWithTag("Player")) end = player->transform().position();
        });
        ASSERT_EQ(replay.run(parseScript(p.recording, "recorded.scn")), kPassed) << err.str();
        EXPECT_EQ(replay.summary().frames, p.frames);
        EXPECT_EQ(end, p.end) << static_cast<int>(act);
        // It went somewhere: the ride is not a standstill that any input replays.
        ASSERT_TRUE(p.start);
        EXPECT_GT(glm::length(flat(p.end - *p.start)), 3.0f) << static_cast<int>(act);
    }
}


// The rule traffic-yields on a street of its own: a car comes at 6 m/s up behind a bike that
// stands with the throttle held (input: not standing for the rule) until it lets go, with the
// car's nose a gap short of its tail. A car that could not stop in that gap may move the bike
// while it could not have stopped; one that drives on after that, or had room to stop, breaks it.
TEST(ChaosTraffic, ACarTooCloseToStopMayShoveTheBikeOnlyWhileItCouldNotHaveStopped) {
    struct Row {
        const char* what;
        float gap;       // from the car's nose to the bike's tail when the player lets go, m
        float driveFor;  // seconds the car drives on after that, then stands
        bool breaks;
    };
    const Row rows[] = {
        {"too close to stop, then pulls up", 0.5f, 0.6f, false},
        {"too close to stop, and drives on", 0.5f, 6.0f, true},
        {"room to stop, and drives into the bike", 8.0f, 3.0f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        World w;
        w.setFixedDeltaTime(1.0f / 60);
        auto boxed = [&](const char* name, const Vec3& at, const Vec3& size) -> GameObject& {
            GameObject& o = w.createObject(name);
            o.transform().setPosition(at);
            o.addComponent<BoxCollider>().size = size;
            return o;
        };
        boxed("Ground", {0, -0.5f, 0}, {40, 1, 200});
        GameObject& bike = boxed("Bike", {0, 0.6f, 0}, {0.6f, 1.2f, 2});
        bike.setTag("Player");
        bike.addComponent<Rigidbody>().mass = 200;
        GameObject& car = boxed("Car", {0, 0.75f, -30}, {2, 1.5f, 4.5f});
        car.setTag("traffic");
        auto& body = car.addComponent<Rigidbody>();
        body.mass = 1200;
        std::vector<std::string> others;
        for (const std::string& name : ChaosRules::names())
            if (name != "traffic-yields") others.push_back(name);
        ChaosRules rules(RuleOptions{{others.begin(), others.end()}, {}});
        double letGo = -1;
        for (int f = 0; f < 900 && !rules.broken(); ++f) {
            const float gap = (bike.transform().position().z - 1) - (car.transform().position().z + 2.25f);
            if (letGo < 0 && gap <= r.gap) letGo = w.time();
            w.input().setAxis("Vertical", letGo < 0 ? 1.0f : 0.0f);
            const bool driving = letGo < 0 || w.time() - letGo < r.driveFor;
            body.setVelocity({0, body.velocity().y, driving ? 6.0f : 0.0f});
            w.step(1.0f / 60);
            rules.afterFrame(w);
        }
        ASSERT_GE(letGo, 0);
        EXPECT_EQ(rules.broken().has_value(), r.breaks) << (rules.broken() ? rules.broken()->message : "held");
        if (rules.broken()) {
            EXPECT_EQ(rules.broken()->rule, "traffic-yields");
        }
    }
}

}  // namespace
}  // namespace pw::runner
