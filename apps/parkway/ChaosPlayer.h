#pragma once
// `drive chaos SEED`: a seeded player that does what people do with the game. It rides the
// route fast and slow, opens the throttle into whatever is ahead, stops and waits, reverses,
// leaves the road, tilts, holds the on-screen controls, presses whatever button is on screen,
// taps keys (back, nitro, horn, lights) and sends the app to the background and back.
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
#include "platform/input/Input.h"

namespace pw {
class World;
}

namespace pw::runner {

namespace cmd {
struct DriveChaos {
    uint32_t seed = 0;
};
}  // namespace cmd

class ChaosPlayer {
public:
    explicit ChaosPlayer(uint32_t seed);

    // Once before each frame (also while the app is in the background): sets the input and
    // returns the script lines to run now, in order.
    std::vector<std::string> before(World& world);
    // The script lines that leave nothing held (a finger, the background); for `drive off`.
    std::vector<std::string> letGo(World& world);

private:
    enum class Act { RouteFast, RouteSlow, Throttle, Stand, Reverse, Swerve, Press, Key, Background, Tilt, Count };

    uint32_t next();
    int below(int n);  // 0 ... n-1
    void begin(World& world, std::vector<std::string>& lines);
    void setAxes(World& world, float vertical, float horizontal);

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
};

}  // namespace pw::runner
