#pragma once
// What `parkway play` tells a person while it runs: the menu screens it passes through, the
// level it enters, the objective, the level's state changes and outcome, cash and progress;
// one short line each, with the game time. The game's own log is shown only with --log.
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace pw {
class World;
}

namespace pw::runner {

class Narrator {
public:
    explicit Narrator(std::ostream& out) : out_(out) {}
    // Looks at the world after a frame and says what changed since the last look.
    void observe(World& world);
    // The closing line: where the run ended, cash, progress and time.
    void finish(World& world);

private:
    void say(World& world, const std::string& line);
    void watchScene(World& world);
    void watchState(World& world, const char* type, const char* who);
    void watchObjective(World& world);
    void watchPref(World& world, const char* key);

    std::ostream& out_;
    std::optional<int> scene_;
    std::map<std::string, std::string, std::less<>> states_;  // component type -> state name
    std::map<std::string, int32_t, std::less<>> prefs_;
    bool objectiveTold_ = false;
};

// How a person calls a scene, a menu screen or a level state ("the garage", "riding").
std::string sceneWords(int buildIndex);
std::string stateWords(const std::string& stateName);

}  // namespace pw::runner
