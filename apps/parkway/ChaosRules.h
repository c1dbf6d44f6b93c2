#pragma once
// The rules of play that `watch rules` checks after every frame, from what the runner can read:
// the level controller's state and dialogs, the store, the time scale, the bodies, the log.
// Each has a name (docs/scenario-format.md, "Rules"); the first one broken is kept.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {
class World;
class Component;
class GameObject;
class Button;
}  // namespace pw

namespace pw::runner {

struct RuleBreak {
    std::string rule;
    uint64_t frame = 0;   // the world's frame count when it was seen
    std::string message;  // what broke, naming the objects
};

namespace cmd {
// `watch rules [skip RULE]... [allow "WARNING"]...`: check the rules after every frame from now on.
struct WatchRules;
// `expect rules held`: no watched rule has broken.
struct ExpectRules {};
}  // namespace cmd

struct RuleOptions {
    std::set<std::string, std::less<>> skip;   // rules not checked
    std::vector<std::string> allowedWarnings;  // warning lines the content expects (prefixes)
};

namespace cmd {
struct WatchRules {
    RuleOptions options;
};
}  // namespace cmd

class ChaosRules {
public:
    explicit ChaosRules(RuleOptions options);
    ~ChaosRules();
    ChaosRules(const ChaosRules&) = delete;
    ChaosRules& operator=(const ChaosRules&) = delete;

    static const std::vector<std::string>& names();
    static bool known(std::string_view rule);

    // Once after every frame. Nothing is checked once a rule has broken.
    void afterFrame(World& world);
    const std::optional<RuleBreak>& broken() const { return broken_; }

    // Bounds, in seconds of the frames' own (unscaled) time unless said.
    static constexpr double kNoWayOutSeconds = 30;    // a dialog with nothing to press
    static constexpr double kLoadingSeconds = 60;     // a scene change asked for and not done
    static constexpr double kBelowGroundSeconds = 5;  // game time
    static constexpr float kGroundFloor = -1.5f;      // every level's ground lies at 0
    static constexpr float kOverlapDepth = 0.3f;
    static constexpr float kPushDistance = 0.5f;
    // What a car's stop sensor adds to the time it needs to stop: its poll, the brakes taking hold.
    static constexpr double kSensorDelay = 0.5;
    static constexpr double kSettleSeconds = 2;  // for a shoved bike to roll to rest after that
    // A car waiting at the kerb to pull out (GiveWay) leaves it, once it is this far from where it
    // waited with its Traffic on, with the player neither up to this far behind it nor alongside.
    static constexpr float kPullOutDistance = 0.3f;
    static constexpr float kGiveWayBehind = 30;
    static constexpr float kGiveWayAhead = 5;
    static constexpr float kGiveWaySide = 7;  // into the road from where it waited

private:
    struct Controller {
        Component* component = nullptr;
        bool alternate = false;  // the car-kit levels' controller
        int32_t state = 0;
    };
    struct Vehicle {
        Weak<GameObject> object;
        double belowSince = -1;  // game time it went below the ground; -1: above
    };
    void breakRule(World& world, const char* rule, std::string message);
    bool checking(const char* rule) const { return !broken_ && !options_.skip.contains(rule); }
    std::optional<Controller> findController(World& world) const;
    std::string stateName(const Controller& c, int32_t state) const;

    void checkOutcome(World& world, const Controller& c);
    void checkMoney(World& world, const std::optional<Controller>& c);
    void checkTransition(World& world, const Controller& c);
    void checkDialogs(World& world, const Controller& c);
    void checkWayOut(World& world, const std::optional<Controller>& c);
    void checkPhysics(World& world, const std::optional<Controller>& c);
    void checkTraffic(World& world);
    void checkGivingWay(World& world);
    void checkLog(World& world);

    RuleOptions options_;
    std::optional<RuleBreak> broken_;
    int sink_ = 0;
    std::vector<LogLine> lines_;  // error and warning lines not yet looked at

    // The attempt: one level controller from its start to the scene that replaces it.
    Weak<Component> controller_;
    int32_t lastState_ = -1;
    uint64_t stateSince_ = 0;       // frames the state has held
    double stateSinceTime_ = 0;     // game time the state began
    bool foregroundSince_ = false;  // the app came back since the state began
    bool cleared_ = false, lost_ = false, paid_ = false;
    std::string clearedAt_, lostAt_;

    uint64_t frames_ = 0;  // afterFrame calls
    bool wasBackground_ = false;
    bool haveMoney_ = false;
    int32_t cash_ = 0, score_ = 0, amateur_ = 0, pro_ = 0;
    bool cashPresent_ = false;
    std::map<std::string, int32_t, std::less<>> owned_;  // "Vehicle" + k

    int scene_ = -2;
    double noWayOut_ = 0;  // seconds in a row with nothing to press in a dialog
    double loading_ = 0;   // seconds since a scene change was asked for

    std::vector<Vehicle> vehicles_;

    // The player standing still with no input, and where it stood.
    Weak<GameObject> standing_;
    Vec3 standAt_{0, 0, 0};
    Vec3 lastPlayerAt_{0, 0, 0};
    uint64_t stillFrames_ = 0;
    // Game time until which a car that could not stop short of the player when he stopped may
    // still move him; -1 for none.
    double tooLateUntil_ = -1;

    // Cars waiting at the kerb to pull out: where each waited and which way it faced.
    struct Waiting {
        Weak<GameObject> car;
        Vec3 at;
        Vec3 fwd;
        bool gone = false;
    };
    std::vector<Waiting> waiting_;
};

// The Buttons a finger could press now and that do something: active, interactable, with
// bindings, and on top at the centre of their rectangle (on the screen). In hierarchy order;
// with firstOnly, at most one.
std::vector<Button*> pressableControls(const World& world, bool firstOnly = false);

// A level controller is in its driving state (false in the menu and in every dialog).
bool levelInPlay(const World& world);

// The first component on the object of the registered type with this name (game types the
// runner does not link against by name), or none.
Component* componentNamed(const GameObject& o, std::string_view type);

}  // namespace pw::runner
