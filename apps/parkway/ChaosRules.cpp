/*
 * Judges a running game frame by frame against a fixed set of named rules and keeps the first
 * break it finds. afterFrame drives it: it finds the level controller through reflection, runs the
 * checks in a fixed order, and only then records the controller's state, so the checks compare
 * this frame with the one before. Facts about one attempt (cleared, lost, paid, standing spot)
 * last until another controller instance appears. Log lines arrive through a sink between frames
 * and are judged by the last check. The free functions at namespace level, pressableControls,
 * levelInPlay and componentNamed, also serve the chaos player.
 */
#include "ChaosRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "Targets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace pw::runner {
namespace {

// The two controllers' states, by value (the car-kit controller has one more).
namespace main {
// These values must match the controller's enum, since the state is read through reflection as a
// plain integer.
constexpr int32_t kObjective = 0, kControls = 1, kPlay = 2, kPause = 3, kClear = 4, kLost = 5, kLoading = 6;
}
namespace alt {
// From 2 upwards each value is one more than its namesake above: 2 is play for one controller and
// waiting for the start for the other. A state therefore means nothing without knowing which
// controller it came from.
constexpr int32_t kObjective = 0, kControls = 1, kWaitForStart = 2, kPlay = 3, kPause = 4, kClear = 5, kLost = 6,
                  kLoading = 7;
}

// The check methods pass these same spellings to checking() and breakRule(), so a rule renamed
// here must be renamed there too.
const std::vector<std::string> kRuleNames = {"outcome", "progress", "cash",           "transitions", "way-out",
                                             "physics", "overlap",  "traffic-yields", "gives-way", "log"};

// Null both when the component's type is not registered and when it has no field of that name, so
// callers need one test only.
const FieldInfo* fieldOf(const Component& c, std::string_view name) {
    const TypeInfo* type = Registry::instance().typeOf(c);
    return type ? type->field(name) : nullptr;
}

// The cast below is valid only for an object reference, hence the test of the kind first. A
// missing field, a field of another kind and an empty reference all come back as null.
GameObject* objectField(Component& c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name);
    if (!f || f->kind != FieldKind::ObjectRef) return nullptr;
    return static_cast<Weak<GameObject>*>(f->address(c))->get();
}

// Empty when the field is missing or not a float, which lets the caller choose its own fallback.
std::optional<float> floatField(Component& c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name);
    if (!f || f->kind != FieldKind::Float) return std::nullopt;
    return *static_cast<float*>(f->address(c));
}

// The registry is asked first, so an unregistered type never reaches the target lookup. A lookup
// that throws TargetError counts as no component, and so does one whose object is inactive in the
// hierarchy.
Component* activeOfType(const World& world, const std::string& type) {
    if (!Registry::instance().find(type)) return nullptr;
    try {
        Component* c = resolveTarget(world, parseTarget("@" + type)).component;
        return c && c->gameObject().activeInHierarchy() ? c : nullptr;
    } catch (const TargetError&) {
        return nullptr;
    }
}

std::string pathOf(const GameObject* o) {
    return o ? objectPath(*o) : std::string("(none)");
}

// Two decimals for messages. snprintf cuts a very long number off at the buffer's end rather than
// writing past it.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The body of a vehicle: the Rigidbody on the object or its nearest ancestor.
Rigidbody* bodyOf(const GameObject& o) {
    return o.getComponentInParent<Rigidbody>();
}

// A box collider in world space, for the overlap test.
struct Box {
    math::OrientedBox box;
    const GameObject* owner;
};

// Triggers and disabled colliders are left out, as they block nothing. The scale is taken without
// its sign because a mirrored object would otherwise give a negative size. The owner pointers are
// plain ones, so the result is for use within the frame.
std::vector<Box> boxesOf(const GameObject& root) {
    std::vector<Box> out;
    for (BoxCollider* b : root.getComponentsInChildren<BoxCollider>()) {
        if (b->isTrigger || !b->isActiveAndEnabled()) continue;
        const Transform& t = b->gameObject().transform();
        out.push_back({math::orientedBox(t.transformPoint(b->center), t.rotation(), b->size * glm::abs(t.lossyScale())),
                       &b->gameObject()});
    }
    return out;
}

// How far a box reaches from its middle along a unit direction.
float reachAlong(const math::OrientedBox& b, const Vec3& u) {
    // Each half size counts by how far its axis leans towards u. Halves of 1 and 2 on two level
    // axes, seen at 45 degrees to both, give 0.71 + 1.41 = 2.12. A u that is not of unit length
    // would scale the result.
    float r = 0;
    for (int i = 0; i < 3; ++i) r += std::abs(glm::dot(u, b.axes[i])) * b.half[i];
    return r;
}

// The car closing on the player so fast that it cannot stop in the gap between them, even
// braking as hard as a car can (7 m/s^2, what the stop sensors count on at most), and the
// seconds it needs to come to a stop: a player who stops there has stopped in front of a car
// too late for it, not stood in its lane. Null when there is none.
std::pair<GameObject*, double> carThatCannotStop(World& world, const GameObject& player, const Vec3& playerVelocity) {
    // kReach is measured between the objects' positions and keeps the box work to cars that are
    // near.
    constexpr float kHardestBraking = 7.0f, kReach = 10.0f;
    const Vec3 at = player.transform().position();
    const std::vector<Box> mine = boxesOf(player);
    for (const char* tag : {"traffic", "AI"})
        for (GameObject* car : world.findAllWithTag(tag)) {
            // Worked out in the ground plane, so a difference in height neither adds to the
            // distance nor tilts the direction u, which points from the car to the player.
            Vec3 d = at - car->transform().position();
            d.y = 0;
            const float distance = glm::length(d);
            const Rigidbody* body = bodyOf(*car);
            if (!body || distance < 1e-3f || distance > kReach) continue;
            const Vec3 u = d / distance;
            // Speed along the line between the two, relative to the player: positive when the
            // distance shrinks. A car passing sideways has next to none and drops out below.
            const float closing = glm::dot(body->velocity() - playerVelocity, u);
            if (closing <= 0.3f) continue;
            // Starts at the distance between positions, which stands if either side has no solid
            // boxes, and shrinks to the smallest space between a pair of boxes along u. It can go
            // below zero when they overlap along u, hence the max with 0 in the test.
            float gap = distance;
            for (const Box& a : boxesOf(*car))
                for (const Box& b : mine)
                    gap = std::min(gap, glm::length(Vec3(b.box.centre - a.box.centre) * Vec3(1, 0, 1)) -
                                            reachAlong(a.box, u) - reachAlong(b.box, u));
            // Stopping distance is v^2 / 2a and stopping time v / a. Closing at 7 m/s takes 49 /
            // 14 = 3.5 m and 1 s, so with a gap of 3 m this car is returned with 1 s, and with a
            // gap of 4 m it is not.
            if (closing * closing / (2 * kHardestBraking) > std::max(gap, 0.0f))
                return {car, closing / kHardestBraking};
        }
    return {nullptr, 0.0};
}

// A button with neither handler does nothing when pressed, so it must not count as a way out of a
// dialog or as something worth pressing.
bool hasBindings(const Button& b) {
    return !b.onClick.empty() || !b.onPointerDown.empty();
}

}  // namespace

// Lists the buttons a finger could really press now. With firstOnly it stops at the first one,
// enough for a caller that only asks whether there is one.
std::vector<Button*> pressableControls(const World& world, bool firstOnly) {
    std::vector<Button*> out;
    for (Button* b : world.findObjectsOfType<Button>()) {
        if (!b->canPress() || !hasBindings(*b)) continue;
        const Vec2 p = PointerInput::centreOf(b->gameObject());
        // Written as a negated range so that a centre that is not a number is turned away as well.
        // The upper edges are outside.
        if (!(p.x >= 0 && p.x < RectTransform::kReferenceWidth && p.y >= 0 && p.y < RectTransform::kReferenceHeight))
            continue;
        // The button must be what a press at its centre hits. One lying under another dialog's
        // control is left out, even though it could be pressed by itself.
        if (PointerInput::raycast(world, p).button != b) continue;
        out.push_back(b);
        if (firstOnly) break;
    }
    return out;
}

// The first active controller with a readable state decides. The first letter of the type name
// tells which table of values applies, so a state of 2 is play for GameControllerScript but not
// for the other. Without a controller the level is not in play.
bool levelInPlay(const World& world) {
    for (const char* type : {"GameControllerScript", "BackupGameControllerScript"}) {
        Component* c = activeOfType(world, type);
        const FieldInfo* f = c ? fieldOf(*c, "currentState") : nullptr;
        if (f && f->getEnum) return f->getEnum(*c, 0) == (type[0] == 'B' ? alt::kPlay : main::kPlay);
    }
    return false;
}

// The sink holds this object's address, so the object must stay where it is until the destructor
// takes the sink out. Info lines are dropped at once; the others wait in lines_ for checkLog.
ChaosRules::ChaosRules(RuleOptions options) : options_(std::move(options)) {
    sink_ = Log::addSink([this](const LogLine& line) {
        if (line.level != LogLevel::Info) lines_.push_back(line);
    });
}

// Must happen before the members go, or the next log line would be written into a destroyed
// lines_.
ChaosRules::~ChaosRules() {
    Log::removeSink(sink_);
}

const std::vector<std::string>& ChaosRules::names() {
    return kRuleNames;
}

bool ChaosRules::known(std::string_view rule) {
    return std::find(kRuleNames.begin(), kRuleNames.end(), rule) != kRuleNames.end();
}

// The first break wins and later ones are dropped, because what follows a break is often only its
// consequence. The order of the checks in afterFrame therefore decides which rule is named when
// two break in one frame.
void ChaosRules::breakRule(World& world, const char* rule, std::string message) {
    if (broken_) return;
    broken_ = RuleBreak{rule, world.frameCount(), std::move(message)};
}

// The state is read once here and travels with the result, so the checks of a frame all judge the
// same value. A controller whose currentState is not a readable enum is passed over.
std::optional<ChaosRules::Controller> ChaosRules::findController(World& world) const {
    for (const char* type : {"GameControllerScript", "BackupGameControllerScript"}) {
        Component* c = activeOfType(world, type);
        if (!c) continue;
        const FieldInfo* f = fieldOf(*c, "currentState");
        if (!f || !f->getEnum) continue;
        return Controller{c, type[0] == 'B', f->getEnum(*c, 0)};
    }
    return std::nullopt;
}

// Falls back to the bare number for a value the enum has no name for, so a message can still be
// written about a state out of range.
std::string ChaosRules::stateName(const Controller& c, int32_t state) const {
    const FieldInfo* f = fieldOf(*c.component, "currentState");
    const EnumInfo* e = f ? f->enumInfo() : nullptr;
    if (e)
        if (const std::string* n = e->nameOf(state)) return *n;
    return std::to_string(state);
}

// Call once after each frame, background frames included: that is how a return to the foreground
// is noticed. Once a rule is broken nothing more is checked.
void ChaosRules::afterFrame(World& world) {
    if (broken_) return;
    ++frames_;
    const bool background = world.inBackground();
    if (wasBackground_ && !background) foregroundSince_ = true;
    wasBackground_ = background;
    if (background) return;  // no frame ran

    const int scene = world.system<SceneManager>().activeBuildIndex();
    if (scene != scene_) {
        // A new scene is what the loading state waits for, so the time spent loading starts again
        // from zero.
        scene_ = scene;
        loading_ = 0;
    }
    std::optional<Controller> c = findController(world);
    if (c && c->component != controller_.get()) {
        // A new attempt: a level (re)started.
        controller_ = c->component;
        // -1 stands for no earlier state and keeps checkTransition from judging the first state
        // seen. A frame without a controller does not come through here, so the attempt's facts
        // survive a gap.
        lastState_ = -1;
        cleared_ = lost_ = paid_ = false;
        vehicles_.clear();
        standing_ = nullptr;
    }
    if (c) {
        // Comes before checkMoney, which reads the cleared_ flag set here when the bonus arrives
        // in the loading state.
        checkOutcome(world, *c);
        checkTransition(world, *c);
    }
    checkMoney(world, c);
    if (c) checkDialogs(world, *c);
    checkWayOut(world, c);
    checkPhysics(world, c);
    checkTraffic(world);
    checkGivingWay(world);
    checkLog(world);
    if (c) {
        if (c->state != lastState_) {
            // Only now, after the checks: until this point lastState_ is the previous frame's
            // state, which checkTransition and checkDialogs depend on.
            lastState_ = c->state;
            stateSince_ = 0;
            stateSinceTime_ = world.time();
            foregroundSince_ = false;
        }
        // Counts the frame of the change as 1, so it tells how many judged frames the state has
        // lasted.
        ++stateSince_;
    }
}

void ChaosRules::checkOutcome(World& world, const Controller& c) {
    const bool clear = c.state == (c.alternate ? alt::kClear : main::kClear);
    const bool lost = c.state == (c.alternate ? alt::kLost : main::kLost);
    const std::string where = pathOf(&c.component->gameObject());
    // Only the report depends on the rule being checked. The flags below are kept up regardless,
    // because the cash rule needs cleared_ too.
    if (checking("outcome")) {
        if (clear && lost_)
            breakRule(
                world, "outcome",
                "the level was lost (" + lostAt_ + ") and then cleared: " + where + " is in " + stateName(c, c.state));
        else if (lost && cleared_)
            breakRule(world, "outcome",
                      "the level was cleared (" + clearedAt_ + ") and then lost: " + where + " is in " +
                          stateName(c, c.state));
    }
    if (clear && !cleared_) {
        cleared_ = true;
        clearedAt_ = "frame " + std::to_string(world.frameCount());
    }
    if (lost && !lost_) {
        lost_ = true;
        lostAt_ = "frame " + std::to_string(world.frameCount());
    }
}

// Compares the stored values with those of the previous call and explains each change by the scene
// and the controller's state. The previous values are replaced at the end whether or not a rule is
// checked, so one change is judged only once.
void ChaosRules::checkMoney(World& world, const std::optional<Controller>& c) {
    PrefStore& prefs = world.prefs();
    const int32_t cash = prefs.getInt("Cash"), score = prefs.getInt("Score");
    const int32_t amateur = prefs.getInt("LevelsClearedAmature"), pro = prefs.getInt("LevelsClearedPro");
    const bool cashPresent = prefs.hasKey("Cash");
    std::map<std::string, int32_t, std::less<>> owned;
    // Looks at Vehicle0 to Vehicle63. A key that is absent stays out of the map, which the
    // purchase test treats as not owned.
    for (int k = 0; k < 64; ++k) {
        const std::string key = "Vehicle" + std::to_string(k);
        if (prefs.hasKey(key)) owned[key] = prefs.getInt(key);
    }
    // The first call has nothing to compare with and only takes the values down.
    if (!haveMoney_) {
        haveMoney_ = true;
    } else {
        if (checking("progress")) {
            if (amateur < amateur_)
                breakRule(
                    world, "progress",
                    "LevelsClearedAmature fell from " + std::to_string(amateur_) + " to " + std::to_string(amateur));
            else if (pro < pro_)
                breakRule(world, "progress",
                          "LevelsClearedPro fell from " + std::to_string(pro_) + " to " + std::to_string(pro));
        }
        if (checking("cash") && cash != cash_) {
            // In 64 bits, since the difference of two 32-bit amounts may not fit in 32.
            const int64_t delta = int64_t{cash} - int64_t{cash_};
            std::string why;  // empty: the change is one the rules make
            const int scene = scene_;
            if (!cashPresent_) {
                // First run: the starting cash.
            } else if (scene == 0) {
                bool bought = false;
                for (const auto& [key, v] : owned) {
                    // Bought means the value became 1 since the last call, from another value or
                    // from no key at all. Cash must fall in that same interval for the purchase to
                    // explain it.
                    auto it = owned_.find(key);
                    if (v == 1 && (it == owned_.end() || it->second != 1)) bought = true;
                }
                // Purchases take a price off as the vehicle becomes owned; rewards only add.
                if (delta < 0 && !bought) why = "in the menu with no vehicle bought";
            } else if (!c) {
                why = "in a level with no level controller";
            } else if (!c->alternate) {
                // The bonus comes a moment after the clear, also when next was pressed already.
                if (c->state == main::kClear || (cleared_ && c->state == main::kLoading)) {
                    // The amount is tested before the repeat, so a second payment is reported as
                    // such only when it is 5000 again.
                    if (delta != 5000)
                        why = "at the level clear, which pays 5000";
                    else if (paid_)
                        why = "a second time for one level clear";
                    // Set after the tests, so the first payment passes and the next one in this
                    // attempt does not. Only a new controller clears it.
                    paid_ = true;
                } else if (c->state == main::kLost) {
                    if (cash != score) why = "at the game over, which sets it to Score (" + std::to_string(score) + ")";
                } else {
                    why = "in " + stateName(*c, c->state);
                }
            } else {
                if (c->state == alt::kClear || (cleared_ && c->state == alt::kLoading)) {
                    const float bonus = floatField(*c->component, "gameScore").value_or(0);
                    // The bonus is rounded down before it is added. In scene 8 with a gameScore of
                    // 250.7 the sum due is 800 + 250 + 100 = 1150.
                    const int64_t due = 100LL * scene + static_cast<int64_t>(std::floor(bonus)) + 100;
                    if (delta != due)
                        why = "at the level clear, which pays " + std::to_string(due);
                    else if (paid_)
                        why = "a second time for one level clear";
                    paid_ = true;
                } else if (c->state == alt::kLost) {
                    if (cash != score) why = "at the game over, which sets it to Score (" + std::to_string(score) + ")";
                } else {
                    why = "in " + stateName(*c, c->state);
                }
            }
            if (!why.empty())
                breakRule(world, "cash",
                          "Cash went from " + std::to_string(cash_) + " to " + std::to_string(cash) + " " + why);
        }
        // The menu and levels without a controller are left out: there Score may change freely.
        if (checking("cash") && score != score_ && scene_ != 0 && c) {
            // Score is the level's running cash: copied from Cash at the start, 250 off a crash.
            const bool start = score == cash;
            // From 1000 the crash penalty leads to 750, which passes. A fall to 500 between two
            // calls breaks the rule, unless Cash is 500 as well.
            if (!start && score != score_ - 250)
                breakRule(world, "cash",
                          "Score went from " + std::to_string(score_) + " to " + std::to_string(score) +
                              "; only a crash penalty (250) or the level start (Cash) changes it");
        }
    }
    // The baseline for the next call, taken also after a break or with the rules off.
    cash_ = cash;
    score_ = score;
    amateur_ = amateur;
    pro_ = pro;
    cashPresent_ = cashPresent;
    owned_ = std::move(owned);
}

// Judges only a change, and only against the state of the previous judged frame, so a state
// entered and left between two of them goes unseen.
void ChaosRules::checkTransition(World& world, const Controller& c) {
    if (lastState_ < 0 || c.state == lastState_ || !checking("transitions")) return;
    const int32_t from = lastState_, to = c.state;
    bool allowed = false;
    if (!c.alternate) {
        using namespace main;
        // Clear and lost may follow from wherever the level is; whether both happen in one attempt
        // is for checkOutcome. Loading may only follow pause, clear or lost.
        allowed = (from == kObjective && to == kControls) || (from == kControls && to == kPlay) ||
                  (from == kPlay && to == kPause) || (from == kPause && to == kPlay) || to == kClear || to == kLost ||
                  ((from == kPause || from == kClear || from == kLost) && to == kLoading);
    } else {
        using namespace alt;
        // The same graph with one more step: controls lead to waiting for the start, and only that
        // leads to play. Controls straight to play is a break here.
        allowed = (from == kObjective && to == kControls) || (from == kControls && to == kWaitForStart) ||
                  (from == kWaitForStart && to == kPlay) || (from == kPlay && to == kPause) ||
                  (from == kPause && to == kPlay) || to == kClear || to == kLost ||
                  ((from == kPause || from == kClear || from == kLost) && to == kLoading);
    }
    if (!allowed)
        breakRule(world, "transitions",
                  pathOf(&c.component->gameObject()) + " went from " + stateName(c, from) + " to " + stateName(c, to) +
                      ", which its controller does not allow");
}

// Compares what is shown and the time scale with what the state calls for. stateSince_ is raised
// after the checks, so the third frame in a state is the first one judged.
void ChaosRules::checkDialogs(World& world, const Controller& c) {
    // The frame a state changes in may end before the controller re-applies its dialogs.
    if (c.state != lastState_ || stateSince_ < 2 || !checking("transitions")) return;
    Component& k = *c.component;
    const std::string who = pathOf(&k.gameObject());
    auto expectShown = [&](const char* field, bool shown) {
        // A field that is missing or refers to nothing is not judged. The object's own switch is
        // compared, not whether its parents are active too.
        GameObject* o = objectField(k, field);
        if (!o || o->activeSelf() == shown || broken_) return;
        breakRule(world, "transitions",
                  who + " in " + stateName(c, c.state) + ": " + field + " (" + pathOf(o) + ") is " +
                      (shown ? "hidden" : "shown"));
    };
    const float scale = world.timeScale();
    auto expectScale = [&](float want) {
        // The tolerance allows for float rounding. With a break already recorded there is no
        // message to build.
        if (std::abs(scale - want) < 1e-4f || broken_) return;
        breakRule(
            world, "transitions",
            who + " in " + stateName(c, c.state) + " runs at time scale " + number(scale) + ", not " + number(want));
    };
    if (!c.alternate) {
        // The order must follow the state values in main, because the loop below takes the index
        // as the state.
        static const std::array<const char*, 7> dialogs = {
            "objectiveDialogue",  "controlDialogue",  "gameplayDialogue", "pauseDialogue",
            "levelClearDialogue", "gameOverDialogue", "loadingDialogue"};
        if (c.state < 0 || c.state > main::kLoading) return;
        // Exactly the state's own dialog may be up: in pause (3) pauseDialogue must be shown and
        // the other five hidden. In loading (6) no index matches, so all six must be hidden.
        // loadingDialogue is left out of the loop and judged only in its own state.
        for (int i = 0; i < 6; ++i) expectShown(dialogs[i], i == c.state);
        if (c.state == main::kLoading) expectShown("loadingDialogue", true);
        // Paused and lost stand still until the app comes back from the background.
        if ((c.state == main::kPause || c.state == main::kLost) && !foregroundSince_) expectScale(0);
        if (c.state == main::kPlay) expectScale(1);
    } else {
        if (c.state == alt::kPause) {
            expectShown("pauseDialogue", true);
            expectScale(0);
        }
        if (c.state == alt::kLost) expectShown("gameOverDialogue", true);
        // The clear dialog is not expected at once: it is judged after 3.5 s of world time in the
        // state, counted from the first frame the state was seen.
        if (c.state == alt::kClear && world.time() - stateSinceTime_ > 3.5) expectShown("levelClearDialogue", true);
        if (c.state == alt::kPlay) expectScale(1);
    }
}

// Guards against a player being stuck, either on a dialog with nothing to press or in a loading
// state that never ends.
void ChaosRules::checkWayOut(World& world, const std::optional<Controller>& c) {
    if (!checking("way-out")) return;
    // Unscaled time, since a paused game has a time scale of 0 and its dialogs would otherwise
    // never run up any seconds.
    const double dt = world.unscaledDeltaTime();
    bool dialog = true;  // the menu is all dialogs
    bool loading = false;
    if (c) {
        const int32_t s = c->state;
        // Play needs no button, and loading has its own limit; the remaining states are taken to
        // wait for a press.
        dialog = c->alternate ? (s != alt::kPlay && s != alt::kLoading) : (s != main::kPlay && s != main::kLoading);
        loading = s == (c->alternate ? alt::kLoading : main::kLoading);
    } else if (scene_ != 0) {
        dialog = false;  // a level without a controller: nothing to judge by
    }
    // Without a controller loading is false and this is 0, so the message below can rely on there
    // being one.
    loading_ = loading ? loading_ + dt : 0;
    if (loading_ > kLoadingSeconds)
        breakRule(
            world, "way-out",
            pathOf(&c->component->gameObject()) + " has been loading for " + number(loading_) + " s and no scene came");
    // One pressable button is enough, and one frame with it starts the count afresh in the else
    // branch. Only an unbroken stretch counts.
    if (dialog && pressableControls(world, true).empty()) {
        noWayOut_ += dt;
        if (noWayOut_ > kNoWayOutSeconds)
            breakRule(
                world, "way-out",
                (c ? pathOf(&c->component->gameObject()) + " in " + stateName(*c, c->state) : std::string("the menu")) +
                    ": nothing on screen could be pressed for " + number(noWayOut_) + " s");
    } else {
        noWayOut_ = 0;
    }
}

void ChaosRules::checkPhysics(World& world, const std::optional<Controller>& c) {
    const bool sane = checking("physics");
    // The two rules share the list of vehicles, so the method goes on when either is checked.
    if (!sane && !checking("overlap")) return;
    for (Rigidbody* b : world.findObjectsOfType<Rigidbody>()) {
        if (!sane) break;
        if (!b->inWorld()) continue;
        if (!finite(b->position()) || !finite(b->velocity()) || !finite(b->angularVelocity())) {
            breakRule(world, "physics", pathOf(&b->gameObject()) + " has a position or velocity that is not finite");
            return;
        }
    }
    // Vehicles: the player's and the traffic's bodies.
    std::vector<GameObject*> roots;
    // Several tagged objects can hang under one body. Each body is taken once, or a vehicle would
    // be compared with itself below and found to overlap.
    for (const char* tag : {"Player", "traffic", "AI"})
        for (GameObject* o : world.findAllWithTag(tag))
            if (Rigidbody* b = bodyOf(*o))
                if (std::find(roots.begin(), roots.end(), &b->gameObject()) == roots.end())
                    roots.push_back(&b->gameObject());
    const bool lost = c && c->state == (c->alternate ? alt::kLost : main::kLost);
    for (GameObject* o : roots) {
        auto it =
            std::find_if(vehicles_.begin(), vehicles_.end(), [&](const Vehicle& v) { return v.object.get() == o; });
        if (it == vehicles_.end()) it = vehicles_.insert(vehicles_.end(), Vehicle{Weak<GameObject>(o), -1});
        // belowSince is the time the vehicle was first seen under the floor, or -1 when it is not.
        // One frame back above it, or a lost level, clears the time, so only an unbroken stay is
        // reported.
        const float y = o->transform().position().y;
        if (!sane || y >= kGroundFloor || lost) {
            it->belowSince = -1;
        } else if (it->belowSince < 0) {
            it->belowSince = world.time();
        } else if (world.time() - it->belowSince > kBelowGroundSeconds) {
            breakRule(world, "physics",
                      pathOf(o) + " has been below the ground (y " + number(y) + ") for " +
                          number(world.time() - it->belowSince) + " s, neither reset nor the level lost");
            return;
        }
    }
    if (!checking("overlap")) return;
    for (size_t i = 0; i < roots.size(); ++i)
        for (size_t j = i + 1; j < roots.size(); ++j) {
            // A cheap test on squared distance first: comparing the boxes of pairs more than 15 m
            // apart would be wasted work.
            const Vec3 d = roots[i]->transform().position() - roots[j]->transform().position();
            if (glm::dot(d, d) > 15.0f * 15.0f) continue;
            for (const Box& a : boxesOf(*roots[i]))
                for (const Box& b : boxesOf(*roots[j])) {
                    // Touching or a slight overlap passes; only a depth beyond kOverlapDepth
                    // counts.
                    const float depth = math::overlapDepth(a.box, b.box);
                    if (depth > kOverlapDepth) {
                        breakRule(world, "overlap",
                                  pathOf(a.owner) + " and " + pathOf(b.owner) + " overlap by " + number(depth) + " m");
                        return;
                    }
                }
        }
}

// Watches a player who stands with no input and reports a car that shoves him. standing_ and
// standAt_ hold who stands and where. Input, a jump or a stopped clock ends the standing, and it
// begins again once he is slow enough.
void ChaosRules::checkTraffic(World& world) {
    if (!checking("traffic-yields")) return;
    GameObject* tagged = world.findWithTag("Player");
    Rigidbody* body = tagged ? bodyOf(*tagged) : nullptr;
    if (!body || world.timeScale() <= 0) {
        standing_ = nullptr;
        return;
    }
    GameObject& player = body->gameObject();
    const Vec3 at = player.transform().position();
    const Input& in = world.input();
    const bool noInput = in.getAxis("Vertical") == 0 && in.getAxis("Horizontal") == 0;
    const Vec3 v = body->velocity();
    // A reset, not a push: a move in one frame that the body's speed does not account for. The
    // F key and the fall detector put the vehicle on the nearest reset point, which can lie a
    // metre away: level 17's lay 1.3 m from a bike that a car stood 4 m short of.
    const float frameMove = glm::length(at - lastPlayerAt_);
    // The first limit holds at whatever speed; the second is twice the distance the speed explains
    // plus 0.3 m. At 10 m/s and a frame of 0.02 s that is 0.7 m, and at rest it is 0.3 m.
    const bool jumped = frameMove > 2.0f || frameMove > 2 * glm::length(v) * world.deltaTime() + 0.3f;
    lastPlayerAt_ = at;
    if (!noInput || jumped || standing_.get() != &player) {
        standing_ = nullptr;
        stillFrames_ = 0;
        // Standing begins only below 0.3 m/s. A bike still rolling out with no input would
        // otherwise seem to be pushed along.
        if (noInput && !jumped && glm::length(v) < 0.3f) {
            standing_ = &player;
            standAt_ = at;
            // Stopped right in front of a car coming on too fast to stop short of him: what it
            // does until it could have stopped is the player's doing, not a car that fails to
            // yield (level 8's ring car, braking since the bike cut in 1.3 m ahead of it, still
            // shoved it half a metre). From then on the car must keep off him.
            const auto [car, seconds] = carThatCannotStop(world, player, v);
            // At a closing speed of 7 m/s the grace is 1 s plus kSensorDelay. -1 means that no car
            // was too close to stop, so the watch begins with the next frame.
            tooLateUntil_ = car ? world.time() + seconds + kSensorDelay : -1;
        }
        return;
    }
    if (tooLateUntil_ >= 0) {
        // And then until the bike, shoved, has rolled to rest again, for a little while at most:
        // a car that goes on pushing is still caught.
        const double now = world.time();
        if (now < tooLateUntil_ || (now < tooLateUntil_ + kSettleSeconds && glm::length(v) >= 0.3f)) {
            // The spot moves along with the player during the grace, so what he was shoved by then
            // is not counted afterwards.
            standAt_ = at;
            return;
        }
        tooLateUntil_ = -1;
    }
    ++stillFrames_;
    // Measured from the spot where he stood, not from the last frame, so a slow push adds up until
    // it passes kPushDistance. Height is left out: settling on the wheels is no push.
    Vec3 moved = at - standAt_;
    moved.y = 0;
    if (glm::length(moved) <= kPushDistance) return;
    // Moved while standing: a fault only when a car is at it.
    GameObject* car = nullptr;
    // Also the limit of blame: a car whose position is 6 m away or more is not held responsible.
    float nearest = 6.0f;
    for (const char* tag : {"traffic", "AI"})
        for (GameObject* o : world.findAllWithTag(tag)) {
            const float d = glm::length(o->transform().position() - at);
            if (d < nearest) {
                nearest = d;
                car = o;
            }
        }
    if (car)
        breakRule(world, "traffic-yields",
                  pathOf(car) + " moved the standing " + pathOf(&player) + " by " + number(glm::length(moved)) + " m");
    else {
        standing_ = &player;  // rolled by itself: stand again from here
        standAt_ = at;
    }
}

// Remembers each car with a GiveWay component where it was first seen, and looks once, when the
// car drives off, at whether the player was in its way.
void ChaosRules::checkGivingWay(World& world) {
    if (!checking("gives-way")) return;
    for (Rigidbody* b : world.findObjectsOfType<Rigidbody>()) {
        GameObject& car = b->gameObject();
        if (!car.activeInHierarchy() || !componentNamed(car, "GiveWay")) continue;
        // Entered once per car, so the place and heading stay those of the first sighting even
        // while the car moves.
        if (std::none_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.car.get() == &car; })) {
            Vec3 fwd = car.transform().forward();
            fwd.y = 0;
            waiting_.push_back({&car, car.transform().position(), glm::length(fwd) > 1e-3f ? glm::normalize(fwd) : math::kForward});
        }
    }
    GameObject* tagged = world.findWithTag("Player");
    Rigidbody* body = tagged ? bodyOf(*tagged) : nullptr;
    for (Waiting& w : waiting_) {
        GameObject* car = w.car.get();
        if (w.gone || !car) continue;
        Vec3 moved = car->transform().position() - w.at;
        moved.y = 0;
        // Driving off under its own Traffic, not shoved where it stood.
        const Component* traffic = componentNamed(*car, "Traffic");
        // Both are needed: a distance beyond kPullOutDistance and an enabled Traffic component. A
        // car pushed along with its Traffic off goes on waiting.
        if (glm::length(moved) <= kPullOutDistance || !traffic || !traffic->enabled()) continue;
        // Set before looking for the player, so a departure with no player about is also settled
        // and not judged in a later frame.
        w.gone = true;
        if (!body) continue;
        Vec3 rel = body->gameObject().transform().position() - w.at;
        rel.y = 0;
        // For a car facing +z this is -x. A positive side is therefore towards the road and a
        // negative one towards the kerb.
        const Vec3 left(-w.fwd.z, 0, w.fwd.x);  // into the road from the kerb
        const float along = glm::dot(rel, w.fwd), side = glm::dot(rel, left);
        // A box around the place where the car waited, not where it is now: kGiveWayBehind back,
        // kGiveWayAhead forward, 2 m to the kerb side and kGiveWaySide into the road.
        if (along > -kGiveWayBehind && along < kGiveWayAhead && side > -2.0f && side < kGiveWaySide) {
            breakRule(world, "gives-way",
                      pathOf(car) + " pulled out with " + pathOf(&body->gameObject()) + " " +
                          (along < 0 ? number(-along) + " m behind it" : "alongside it (" + number(along) + " m ahead)"));
            return;
        }
    }
}

void ChaosRules::checkLog(World& world) {
    // Takes the lines gathered since the last call, so each is judged once. They are dropped even
    // when the rule is off. The clear makes sure the list is empty, which a move alone does not
    // promise.
    std::vector<LogLine> lines = std::move(lines_);
    lines_.clear();
    if (!checking("log")) return;
    for (const LogLine& l : lines) {
        // Allowed warnings match by the start of their text. The list does not apply to errors, so
        // an error breaks the rule whatever it says.
        if (l.level == LogLevel::Warning &&
            std::any_of(options_.allowedWarnings.begin(), options_.allowedWarnings.end(),
                        [&](const std::string& p) { return l.text.rfind(p, 0) == 0; }))
            continue;
        breakRule(world, "log",
                  std::string(l.level == LogLevel::Error ? "error" : "warning") + " in the log: \"" + l.text + "\"" +
                      (l.context.empty() ? "" : " (" + l.context + ")"));
        return;
    }
}

// Looks only at the object's own components, not its parents' or children's, and compares the
// registered name exactly, so a derived type under another name does not match. Null when there is
// none.
Component* componentNamed(const GameObject& o, std::string_view type) {
    for (Component* c : o.components())
        if (const TypeInfo* t = Registry::instance().typeOf(*c); t && t->name == type) return c;
    return nullptr;
}

}  // namespace pw::runner
