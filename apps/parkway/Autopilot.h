#pragma once
// The runner's autopilot: `drive TARGET [SPEED]`, `drive route [SPEED]`, `drive off`.
// Before every frame it sets the axes "Vertical" and "Horizontal", and nothing else, so the
// vehicle tagged "Player" drives itself the way a player's thumbs would: toward the target,
// slowing for bends, braking to a stop inside the target's trigger volume and holding there.
// The game's own types are reached through the registry by name, so the runner stays free of
// game code. In a level with traffic, `drive route` rides as a careful player: in the right
// half of the road, braking behind a slower car and passing it when the other lane is clear,
// stopping short of a red barrier (AutopilotTraffic.h).
#include <optional>
#include <vector>

#include "Targets.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {
class World;
class GameObject;
}  // namespace pw

namespace pw::runner {

namespace cmd {
struct Drive {
    enum class Mode { Target, Route, Off };
    Mode mode = Mode::Off;
    Target target;               // for Mode::Target
    std::optional<float> speed;  // units per second; default Autopilot::kCruiseSpeed
    // In traffic, ride this far right of the road's middle (negative: left of it) and never pass:
    // the chaos player's ride in the oncoming lane.
    std::optional<float> lane;
};
}  // namespace cmd

class Autopilot {
public:
    static constexpr float kCruiseSpeed = 8.0f;  // units per second, well inside every bike's top speed

    // Takes over (or gives back, for Mode::Off: both axes return to 0).
    void drive(World& world, const cmd::Drive& command);
    bool on() const { return mode_ != cmd::Drive::Mode::Off; }
    // Once before each frame while on: reads the world, writes the two axes.
    void steer(World& world);

    // Where the vehicle is headed this frame (for tests and messages).
    struct Goal {
        GameObject* object = nullptr;
        Vec3 point{0, 0, 0};          // the trigger volume's centre, else the object's position
        bool stopHere = true;         // a stop inside it; false for a route checkpoint on the way
        bool reverse = false;         // a destination that is entered backwards
        Vec3 reverseFacing{0, 0, 1};  // the heading the vehicle must hold when it backs in
        std::optional<Vec3> after;    // the next point of a route, to slow down for the bend
    };
    std::optional<Goal> currentGoal(World& world);

    // The vehicle's root position lies inside the object's trigger volume (seen from above),
    // at least margin from its sides (never less than a quarter of the box from its middle).
    static bool insideVolume(const GameObject& object, const Vec3& position, float margin = 0);

private:
    struct Axes {
        float vertical = 0, horizontal = 0;
    };
    // steerAt: the point to head for (the goal's point when none); cap: the most the traffic allows.
    Axes forward(const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed, bool inside,
                 const std::optional<Vec3>& steerAt = std::nullopt, float cap = 1e9f) const;
    Axes backward(const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed, bool inside) const;
    static Axes hold(float fwdSpeed);
    Axes unstick(World& world, Axes wanted, float fwdSpeed);
    bool reached(const GameObject& object) const;
    // The speed the traffic ahead allows, choosing the lane (lane_) on the way; dir is the road's
    // direction from from_ to the goal.
    float traffic(World& world, const Goal& goal, const Vec3& pos, const Vec3& fwd, float fwdSpeed, const Vec3& dir);
    // The point to steer at: a little ahead on the line of our lane.
    Vec3 laneAim(const Goal& goal, const Vec3& pos) const;

    cmd::Drive::Mode mode_ = cmd::Drive::Mode::Off;
    Target target_;
    float speed_ = kCruiseSpeed;
    std::vector<Weak<GameObject>> reached_;  // route checkpoints the vehicle has been inside
    Weak<GameObject> reversingInto_;         // the destination being backed into, once started
    double stalledSince_ = -1;               // game time the vehicle got stuck; -1: moving
    double backOffUntil_ = 0;
    float backOffSteer_ = 0;
    // Riding in traffic.
    bool inTraffic_ = false;
    bool trafficKnown_ = false;
    Vec3 from_{0, 0, 0};  // the road's middle where the current stretch began
    bool fromSet_ = false;
    Weak<GameObject> lastGoal_;  // the goal of the frame before, and where it was
    Vec3 lastGoalPoint_{0, 0, 0};
    float lane_ = 0;              // offset from the road's middle, to the right
    std::optional<float> fixedLane_;  // a lane asked for: kept, no passing
    Weak<GameObject> passing_;    // the car being overtaken
    Weak<GameObject> following_;  // the car ahead we keep our distance from
    double heldSince_ = -1;       // game time we came to a stand behind a car; -1: not held
};

}  // namespace pw::runner
