#pragma once
// `drive chaos SEED`: a seeded player that does what people do with the game. It rides the
// route fast and slow, opens the throttle into whatever is ahead, stops and waits, reverses,
// leaves the road, tilts, holds the on-screen controls, presses whatever button is on screen,
// taps keys (back, nitro, horn, lights) and sends the app to the background and back. In
// traffic it goes where a careless rider meets cars: it rides up to one and stops behind it,
// beside it or in front of it in its lane and waits there; trails one close; stops at a
// signal's barrier or in the junction past it; rides in the oncoming lane.
//
// It only gives input: axes, keys and tilt straight into the world's input, and presses and
// app changes as script lines that the runner plays (so a recording holds them). Every choice
// comes from its own integer generator and frame counts, never from a float comparison, so a
// seed plays the same in every build for as long as the game does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"
#include "platform/input/Input.h"

namespace pw {
class World;
class GameObject;
}  // namespace pw

namespace pw::runner {

namespace cmd {
struct DriveChaos {
    uint32_t seed = 0;
};
}  // namespace cmd

class ChaosPlayer {
public:
    enum class Act {
        RouteFast, RouteSlow, Throttle, Stand, Reverse, Swerve, Press, Key, Background, Tilt,
        MeetCar, TrailCar, StopAtSignal, OncomingLane,
        Count
    };
    // Where a meeting act stops: by a car (behind it, on its left beside it, in front of it in
    // its lane), at a barrier tagged "obs" (short of it, or past it in the junction), or
    // trailing a car without stopping.
    enum class Spot { Behind, Beside, InFront, AtBarrier, PastBarrier, Trailing };

    // only: every act it picks while the level is in play is that one (tests of an act).
    explicit ChaosPlayer(uint32_t seed, std::optional<Act> only = std::nullopt);

    // Once before each frame (also while the app is in the background): sets the input and
    // returns the script lines to run now, in order.
    std::vector<std::string> before(World& world);
    // The script lines that leave nothing held (a finger, the background); for `drive off`.
    std::vector<std::string> letGo(World& world);

    Act act() const { return act_; }
    // The car or barrier the act in hand rides to, once chosen, and where by it.
    GameObject* goal() const;
    Spot spot() const { return spot_; }
    // A meeting act has stopped at its spot and waits there, hands off.
    bool waiting() const { return meeting() && phase_ == Phase::Wait; }
    // The point by the goal the act stops at, as it stands now.
    static Vec3 spotBy(const GameObject& goal, Spot spot, float gap, const Vec3& from);

private:
    enum class Phase { Find, Approach, Brake, Wait };

    uint32_t next();
    int below(int n);  // 0 ... n-1
    void begin(World& world, std::vector<std::string>& lines);
    void setAxes(World& world, float vertical, float horizontal);
    bool meeting() const { return act_ == Act::MeetCar || act_ == Act::TrailCar || act_ == Act::StopAtSignal; }
    void meet(World& world);
    GameObject* findGoal(World& world, const Vec3& at);

    uint64_t state_;
    uint64_t frame_ = 0;
    Act act_ = Act::Stand;
    uint64_t until_ = 0;  // the act ends before this frame
    float vertical_ = 0, horizontal_ = 0;
    std::optional<Key> held_;
    bool keyTapped_ = false;
    std::optional<Vec2> finger_;  // a pointer held down there
    bool background_ = false;
    Autopilot autopilot_;
    bool riding_ = false;
    bool watchingAd_ = false;
    uint64_t braking_ = 0;  // a stand brakes until this frame, then lets go
    std::optional<Act> only_;
    // A meeting act: found (riding the route), approached, braked for, waited at.
    Weak<GameObject> goal_;
    Spot spot_ = Spot::Behind;
    float gap_ = 0;
    Phase phase_ = Phase::Find;
    uint64_t phaseUntil_ = 0;  // the phase gives up at this frame
    uint64_t wait_ = 0;        // frames to wait once stood (or to trail)
    Vec3 approachFrom_{0, 0, 0};
    int stuck_ = 0;            // frames in a row the approach has not moved
    uint64_t backOffUntil_ = 0;
    float backOffSteer_ = 0;
};

}  // namespace pw::runner
