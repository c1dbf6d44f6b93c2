/*
 * Tells a run as short lines by comparing the world with what was last told. observe looks at the
 * scene, the controllers' state fields, the objective dialog and three preferences, and the
 * watchers speak when something is new. The controllers are found by type name through the
 * Registry and read by reflection, so nothing here includes their classes; an unknown type or
 * field just gives silence. finish prints the closing totals.
 */
#include "Narration.h"

#include <cstdio>

#include "Printable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pw::runner {
namespace {

// The game's keys, as the menu and the level controllers write them.
constexpr const char* kCash = "Cash";
constexpr const char* kProgress = "LevelsClearedAmature";
constexpr const char* kVehicle = "SelectedVehicle";

// The first component of a registered type on an active object, in hierarchy order.
Component* firstOf(const GameObject& o, const TypeInfo& type) {
    // Depth first: the object's own components come before its children's, and an inactive object
    // hides its whole subtree.
    if (!o.activeInHierarchy()) return nullptr;
    for (Component* c : o.components())
        if (!c->removalPending() && type.isInstance(*c)) return c;
    for (const GameObject* child : o.children())
        if (Component* c = firstOf(*child, type)) return c;
    return nullptr;
}

Component* firstOf(World& world, const char* typeName) {
    const TypeInfo* type = Registry::instance().find(typeName);
    if (!type) return nullptr;
    for (const GameObject* root : world.roots())
        if (Component* c = firstOf(*root, *type)) return c;
    return nullptr;
}

// info, when given, is set even if the result is none: to null when the type or the field is
// unknown. watchState needs it to format the value.
std::optional<FieldValue> fieldOf(Component& c, const char* name, const FieldInfo** info = nullptr) {
    const TypeInfo* type = Registry::instance().typeOf(c);
    const FieldInfo* f = type ? type->field(name) : nullptr;
    if (info) *info = f;
    return f ? readField(*f, c) : std::nullopt;
}

// The message of a dialog: its longest text that is not a button label (the title is short).
void dialogMessage(const GameObject& o, std::string& out) {
    // A button ends the descent, so labels beneath it are not candidates either.
    if (!o.activeInHierarchy() || o.getComponent<Button>()) return;
    if (const Text* t = o.getComponent<Text>(); t && t->text.size() > out.size()) out = t->text;
    for (const GameObject* child : o.children()) dialogMessage(*child, out);
}

}  // namespace

std::string sceneWords(int buildIndex) {
    switch (buildIndex) {
        case 0:
            return "the menu";
        case 19:
            return "free roam";
        case 21:
            return "pro mode";
        default:
            return "level " + std::to_string(buildIndex);
    }
}

std::string stateWords(const std::string& name) {
    static const std::map<std::string, std::string, std::less<>> words = {
        {"PlayScreen", "the play screen"},
        {"SettingsScreen", "settings"},
        {"ModeSelectionScreen", "the mode screen"},
        {"LevelSelectionScreen", "the level list"},
        {"TimerSelectionScreen", "the time-trial list"},
        {"VehicleSelectionScreen", "the garage"},
        {"LoadingScreen", "the loading screen"},
        {"isObjective", "the objective"},
        {"isControlSelection", "choosing the controls"},
        {"isGamePlay", "riding"},
        {"isPause", "paused"},
        {"isLevelClear", "level cleared"},
        {"isGameOver", "game over"},
        {"isLoading", "loading"},
    };
    // A state without an entry is told by its raw name, so a new one still shows up.
    const auto it = words.find(name);
    return it == words.end() ? name : it->second;
}

void Narrator::say(World& world, const std::string& line) {
    char time[32];
    std::snprintf(time, sizeof time, "%7.2f s  ", world.time());
    out_ << time << printable(line) << "\n";
}

void Narrator::observe(World& world) {
    // The scene goes first: it clears the remembered states and the objective flag, which the
    // watchers after it then fill afresh in the same call.
    watchScene(world);
    watchState(world, "MainMenuScript", "menu");
    watchState(world, "GameControllerScript", "level");
    watchState(world, "BackupGameControllerScript", "level");
    watchObjective(world);
    watchPref(world, kVehicle);
    watchPref(world, kCash);
    watchPref(world, kProgress);
}

void Narrator::watchScene(World& world) {
    const SceneManager* scenes = world.findSystem<SceneManager>();
    const int scene = scenes ? scenes->activeBuildIndex() : -1;
    // scene_ starts empty, which differs from any index, so the first scene is told too. With no
    // scene manager or a negative index the remembered state is left as it was.
    if (scene < 0 || scene == scene_) return;
    scene_ = scene;
    objectiveTold_ = false;
    // Without this a level that opens in the state the last one ended in would stay silent. prefs_
    // is kept, so unchanged cash and progress are not told again in the new scene.
    states_.clear();
    say(world, (scene == 0 ? std::string("in ") : std::string("enters ")) + sceneWords(scene) + " (scene " +
                   std::to_string(scene) + ")");
}

void Narrator::watchState(World& world, const char* type, const char* who) {
    Component* c = firstOf(world, type);
    if (!c) return;
    const FieldInfo* f = nullptr;
    const auto value = fieldOf(*c, "currentState", &f);
    if (!value) return;
    const std::string state = formatFieldValue(*f, *value);
    // try_emplace leaves an existing entry alone, so one lookup serves both cases: a first sight
    // is told at once, a known state only if it changed.
    auto [it, added] = states_.try_emplace(type, state);
    if (!added && it->second == state) return;
    it->second = state;
    say(world, std::string(who) + ": " + stateWords(state));
}

void Narrator::watchObjective(World& world) {
    if (objectiveTold_) return;
    Component* c = firstOf(world, "GameControllerScript");
    if (!c) return;
    const auto dialog = fieldOf(*c, "objectiveDialogue");
    auto* object = dialog ? dynamic_cast<GameObject*>(std::get<Entity*>(dialog->value)) : nullptr;
    if (!object || !object->activeInHierarchy()) return;
    std::string text;
    dialogMessage(*object, text);
    // The flag is set only once there is text, so a dialog that is up but still empty is tried
    // again on the next call.
    if (text.empty()) return;
    objectiveTold_ = true;
    say(world, "objective: " + text);
}

void Narrator::watchPref(World& world, const char* key) {
    PrefStore& prefs = world.prefs();
    if (!prefs.hasKey(key)) return;
    const int32_t value = prefs.getInt(key);
    auto [it, added] = prefs_.try_emplace(key, value);
    if (!added && it->second == value) return;
    // Built before the old value is overwritten. Cash first seen at 1000 gives "cash: 1000"; at
    // 1500 later it gives "cash: 1500 (was 1000)".
    const std::string was = added ? std::string() : " (was " + std::to_string(it->second) + ")";
    it->second = value;
    if (std::string_view(key) == kCash)
        say(world, "cash: " + std::to_string(value) + was);
    else if (std::string_view(key) == kProgress)
        say(world, "progress: " + std::to_string(value) + " career level" + (value == 1 ? "" : "s") + " open");
    else
        say(world, "rides vehicle " + std::to_string(value));
}

void Narrator::finish(World& world) {
    const SceneManager* scenes = world.findSystem<SceneManager>();
    const int scene = scenes ? scenes->activeBuildIndex() : -1;
    char line[160];
    const int32_t open = world.prefs().getInt(kProgress);
    // The string from sceneWords lives until the end of this full expression, so its c_str() is
    // valid for the call.
    std::snprintf(line, sizeof line, "done: %s, cash %d, %d career level%s open, %llu frames, %.2f s of game time",
                  scene < 0 ? "no scene" : sceneWords(scene).c_str(), world.prefs().getInt(kCash), open,
                  open == 1 ? "" : "s", static_cast<unsigned long long>(world.frameCount()), world.time());
    out_ << line << "\n";
}

}  // namespace pw::runner
