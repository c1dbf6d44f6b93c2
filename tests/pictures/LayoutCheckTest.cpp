// The layout check (render/LayoutCheck): its rules on small scenes, then every shipped screen,
// dialog and HUD state, at four window shapes, measured with the window's own font.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "menu/MainMenuScript.h"
#include "menu/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/FieldText.h"
#include "platform/render/LayoutCheck.h"
#include "platform/render/UiFont.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace pw::render {
namespace {

// One window size to lay the screens out at. The width and height go straight to checkLayout, and
// the name only labels the shape in a reported fault.
struct WindowShape {
    const char* name;
    float width, height;
};
// 16:9, 4:3, a tall phone held sideways, and a phone held upright.
constexpr WindowShape kShapes[] = {
    {"16:9", 1280, 720}, {"4:3", 1024, 768}, {"tall", 2340, 1080}, {"portrait", 720, 1280}};

// The window's faces, built once: the atlas needs no GL context.
const ImFont& uiFont() {
    // Both statics are filled on the first call and shared by every later one, so each measurement
    // in the run uses the same glyphs. The atlas is declared before the font because the font's
    // initialiser fills it, and the font pointer refers into the atlas.
    static ImFontAtlas atlas;
    static ImFont* font = [] {
        ImFont* f = addUiFonts(atlas);
        atlas.Build();
        return f;
    }();
    // This sits outside the one-time initialiser, so every call made without the font file adds a
    // failure, not just the first. The atlas's first font is then returned so that the caller
    // still gets a valid reference and the test can go on.
    if (!font) ADD_FAILURE() << kUiFontFile << " is missing: scripts/install-deps installs it";
    return font ? *font : *atlas.Fonts[0];
}

// ---- the rules, on scenes of a few elements ------------------------------------------------

std::string element(const std::string& name, const std::string& rect, const std::string& components,
                    const std::string& children = "") {
    // Builds the JSON of one object, with its RectTransform first. The components string is pasted
    // in after it as it stands, so each fragment must begin with a comma, as text, image and
    // kButton do. Several children are joined with commas by the caller, and the children key is
    // left out when there are none. Nothing is escaped, so names and texts must not hold quotes or
    // backslashes.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "fields": )" + rect + "}" +
           components + "]" + (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}
// A fixed rect: with anchors and pivot all at 0,0, x and y are the offset from the parent's own
// corner. at(100, 100, 200, 60) covers 100 to 300 across and 100 to 160 along y.
std::string at(int x, int y, int w, int h) {
    return R"({"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}
// Anchors on opposite corners with no extra size stretch the element over its whole parent.
const std::string kFill = R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})";
std::string text(const std::string& s, int size = 24) {
    return R"(, {"type": "Text", "fields": {"text": ")" + s + R"(", "fontSize": )" + std::to_string(size) + "}}";
}
std::string image(const std::string& colour) {
    return R"(, {"type": "Image", "fields": {"color": ")" + colour + "\"}}";
}
const std::string kButton = R"(, {"type": "Button"})";
// A 200 x 60 control whose label is a child filling it. Covering one button can therefore give two
// faults, one for the control and one for the text at Label below it, and the cases list both.
std::string button(const std::string& name, int x, int y, const std::string& label, const std::string& extra = "") {
    return element(name, at(x, y, 200, 60), image("#3a7bd5") + kButton + extra, element("Label", kFill, text(label)));
}

// One small scene and what the check must say about it. canvasChildren holds comma-joined elements
// that become the children of Canvas, and an empty faults list means the scene must give no fault
// at all.
struct RuleCase {
    const char* name;
    std::string canvasChildren;
    std::vector<std::string> faults;  // each expected fault contains this
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutRules : public ::testing::TestWithParam<RuleCase> {};

// Requires an exact match between expected and found faults, in either direction but in no set
// order. The scene has a single root named Canvas, which is why the paths in the cases start with
// Canvas.
TEST_P(LayoutRules, FindsWhatAPlayerWouldSee) {
    World w;
    SceneManager& scenes = w.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    scenes.buildSceneNow(R"({"objects": [)" + element("Canvas", kFill, "", GetParam().canvasChildren) + "]}",
                         "rules.json", 0);
    std::vector<std::string> faults = checkLayout(w, uiFont(), 1280, 720);
    std::vector<std::string> unexpected = faults;
    // Each expected text uses up the first remaining fault that contains it. A single fault
    // therefore cannot satisfy two expectations, and a fault reported twice must be listed twice.
    for (const std::string& expected : GetParam().faults) {
        auto hit = std::find_if(unexpected.begin(), unexpected.end(),
                                [&](const std::string& f) { return f.find(expected) != std::string::npos; });
        EXPECT_NE(hit, unexpected.end()) << "no fault \"" << expected << "\"";
        // The expectation above does not stop the test, and erasing the end iterator is undefined,
        // so a miss has to be skipped here.
        if (hit != unexpected.end()) unexpected.erase(hit);
    }
    // Comparing with an empty vector, rather than asking whether it is empty, makes a failure
    // print the leftover faults.
    EXPECT_EQ(unexpected, std::vector<std::string>{});
}

// A UiCover with no covers list declares that the element lies over whatever is below it. coverOf
// narrows that to one object, named by its path from the root, such as Canvas/ProMode.
const std::string kCoverAll = R"(, {"type": "UiCover"})";
std::string coverOf(const std::string& path) {
    return R"(, {"type": "UiCover", "fields": {"covers": [{"ref": ")" + path + "\"}]}}";
}

// Later siblings lie over earlier ones, so the order of the elements decides which is named first
// in a fault. In ControlsOverlap, A covers 100 to 300 by 100 to 160 and B covers 150 to 350 by 120
// to 180, so they share 150 x 40. In OffScreen, A starts at 1200 and is 200 wide, so it ends at
// 1400, past the 1280 of the window. The names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutRules,
    ::testing::Values(
        RuleCase{"ApartIsClean", button("A", 100, 100, "Play") + "," + button("B", 100, 200, "Quit"), {}},
        RuleCase{"TextWiderThanItsRect",
                 element("Note", at(100, 100, 120, 40), text("Not enough cash for this one")),
                 {"Canvas/Note: text \"Not enough cash for this one\""}},
        RuleCase{"ControlsOverlap",
                 button("A", 100, 100, "Play") + "," + button("B", 150, 120, "Quit"),
                 {"control Canvas/B lies over control Canvas/A", "control Canvas/B lies over text Canvas/A/Label",
                  "text Canvas/B/Label lies over control Canvas/A"}},
        RuleCase{"PanelOverAControl",
                 button("A", 100, 100, "Play") + "," + element("Panel", at(50, 50, 400, 400), image("#202838cc")),
                 {"image Canvas/Panel lies over control Canvas/A", "image Canvas/Panel lies over text Canvas/A/Label"}},
        RuleCase{"ControlAcrossAPanelEdge",
                 element("Dial", at(0, 0, 150, 150), image("#202020")) + "," + button("A", 100, 100, "Horn"),
                 {"control Canvas/A crosses the edge of image Canvas/Dial"}},
        RuleCase{"ControlOnABackdrop",
                 element("Backdrop", kFill, image("#202838")) + "," + button("A", 100, 100, "Play"),
                 {}},
        // A lock over its control is declared; its own message may not sit on the control's label.
        RuleCase{"DeclaredLockWithItsMessageClear",
                 button("ProMode", 100, 100, "Pro") + "," +
                     element("Lock", at(100, 100, 200, 60), image("#000000b0") + kButton + coverOf("Canvas/ProMode"),
                             element("Label", at(0, 45, 200, 15), text("Clear 6", 12))),
                 {}},
        RuleCase{"DeclaredLockWithItsMessageOnTheLabel",
                 button("ProMode", 100, 100, "Pro Mode") + "," +
                     element("Lock", at(100, 100, 200, 60), image("#000000b0") + kButton + coverOf("Canvas/ProMode"),
                             element("Label", kFill, text("Clear 6 levels"))),
                 {"text Canvas/Lock/Label lies over text Canvas/ProMode/Label"}},
        RuleCase{
            "CoverOfSomethingElse",
            button("A", 100, 100, "Play") + "," + button("B", 100, 300, "Quit") + "," +
                element("Lock", at(100, 100, 200, 60), image("#000000b0") + kButton + coverOf("Canvas/B")),
            {"control Canvas/Lock lies over control Canvas/A", "control Canvas/Lock lies over text Canvas/A/Label"}},
        // An opaque overlay over everything hides it whole, so nothing under it is checked.
        RuleCase{"OpaqueOverlayHides",
                 button("A", 100, 100, "Play") + "," + button("B", 250, 120, "Quit") + "," +
                     element("Overlay", kFill, image("#101418ff") + kCoverAll,
                             element("Title", at(400, 300, 300, 60), text("Parkway"))),
                 {}},
        RuleCase{"CloseButtonOnItsHintsText",
                 element("Hint", at(100, 100, 300, 60), image("#102030d0") + text("Hold GAS to ride"),
                         element("Close", at(120, 0, 60, 60), image("#2e9e4a") + kButton)),
                 {"control Canvas/Hint/Close lies over text Canvas/Hint"}},
        RuleCase{"TextOutOfItsPanel",
                 element("Panel", at(100, 100, 300, 100), image("#202838"),
                         element("Hint", at(0, 90, 300, 24), text("Come back every day", 18))),
                 {"text Canvas/Panel/Hint sticks out of image Canvas/Panel"}},
        RuleCase{"DeclaredPanelCutsAButton",
                 button("A", 100, 100, "Play") + "," +
                     element("Panel", at(50, 130, 400, 300), image("#202838ff") + kCoverAll),
                 {"image Canvas/Panel lies over control Canvas/A", "image Canvas/Panel lies over text Canvas/A/Label"}},
        RuleCase{"OffScreen", button("A", 1200, 100, "Play"), {"Canvas/A: control lies off screen"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// ---- the shipped content --------------------------------------------------------------------

// Checks the world as it stands at every window shape; a fault seen at several shapes is listed
// once with them.
class Sweep {
public:
    // Measures the same world once per shape, without stepping it between them. A fault is keyed
    // by its full text, so one found in two shapes comes out as "settings (16:9, tall): ...",
    // while a text that differs between shapes gives separate entries.
    void check(const World& w, const std::string& state) {
        std::map<std::string, std::string> seen;
        for (const WindowShape& s : kShapes)
            for (const std::string& f : checkLayout(w, uiFont(), s.width, s.height))
                seen[f] += seen[f].empty() ? s.name : std::string(", ") + s.name;
        for (const auto& [fault, shapes] : seen) faults.push_back(state + " (" + shapes + "): " + fault);
        ++states;
    }
    void report() const {
        // A sweep that never called check would have no faults either, so it must fail here
        // instead of passing.
        EXPECT_GT(states, 0);
        std::string all;
        // The faults are gathered into one message, so a single run lists every bad state instead
        // of stopping at the first.
        for (const std::string& f : faults) all += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << all;
    }

private:
    std::vector<std::string> faults;
    int states = 0;
};

// Holds one world for a whole test, with the faults collected across all its loads. w must be
// declared before scenes, because members are initialised in that order and scenes is taken from
// w.
class ShippedLayout : public ::testing::Test {
protected:
    ShippedLayout() : scenes(w.system<SceneManager>()) { scenes.setContentRoot(PARKWAY_CONTENT_DIR); }
    void load(int index) {
        const auto op = scenes.loadSceneNow(index);
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_FALSE(op->error()) << *op->error();
    }
    void seconds(float s) {
        // Turns a time into whole frames of a sixtieth, rounded to the nearest: 0.05 gives 3 steps
        // and 0.1 gives 6.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) w.step(1.0f / 60);
    }
    // For objects that the content must have. Where an object is optional, the tests call w.find
    // and check the pointer instead.
    GameObject& object(const std::string& path) {
        GameObject* o = w.find(path, true);
        if (!o) ADD_FAILURE() << "no object " << path;
        static GameObject* none = nullptr;
        return o ? *o : *none;
    }
    void show(const std::string& path, bool on = true) { object(path).setActive(on); }
    World w;
    SceneManager& scenes;
    Sweep sweep;
};

// Walks the menu as one continuous session, so each step starts from what the one before left
// open. A panel is closed before the next state is checked, or it would be measured over that
// state too.
TEST_F(ShippedLayout, EveryMenuScreen) {
    w.prefs().setInt(PrefKeys::kFirstRunComplete, 1);  // the cross promotion comes up too
    load(0);
    // The entry overlay and its hints, one after the other, then the panels it reveals.
    for (float t : {0.2f, 0.3f, 0.6f, 0.6f, 1.0f, 3.0f}) {
        // The waits add up, so the checks fall 0.2, 0.5, 1.1, 1.7, 2.7 and 5.7 seconds after the
        // load.
        seconds(t);
        sweep.check(w, "menu at " + std::to_string(w.time()).substr(0, 4) + " s");
    }
    show("Canvas/CrossPromotion", false);
    sweep.check(w, "daily reward");
    show("Canvas/DailyReward", false);
    MainMenuScript& menu = *w.findObjectOfType<MainMenuScript>();
    seconds(0.1f);
    sweep.check(w, "play screen");
    menu.privacyOn();
    sweep.check(w, "privacy panel");
    menu.privacyaccept();
    menu.rewardon();
    sweep.check(w, "free cash panel");
    menu.rewardoff();
    menu.playScreenOptions(2);
    seconds(0.05f);
    sweep.check(w, "settings");
    menu.settingsScreenOptions(0);
    // 0, 5 and 7 are not above 12, so they take the time trial lock branch, while 23 goes on into
    // the time trials. The pass with 0 also walks the garage.
    for (int cleared : {0, 5, 7, 23}) {
        // Written before the load, so that the menu starts up with this count already in place.
        w.prefs().setInt(PrefKeys::kLevelsClearedAmature, cleared);
        load(0);
        // Gives the entry overlay time to finish before the two panels it reveals are hidden.
        seconds(5.2f);
        show("Canvas/CrossPromotion", false);
        show("Canvas/DailyReward", false);
        // Looked up again after each load, since menu above belongs to the scene loaded before.
        MainMenuScript& m = *w.findObjectOfType<MainMenuScript>();
        const std::string with = " with " + std::to_string(cleared) + " levels cleared";
        m.playScreenOptions(1);
        seconds(0.05f);
        sweep.check(w, "mode screen" + with);
        if (GameObject* lock = w.find("Canvas/ModeScreen/TimeTrialLock"); lock && cleared <= 12) {
            // The hint is switched on directly rather than by a click, and off again afterwards so
            // that it does not lie over the states that follow.
            show("Canvas/ModeScreen/TimeTrialLock/Hint");
            sweep.check(w, "mode screen, time trial lock tapped" + with);
            show("Canvas/ModeScreen/TimeTrialLock/Hint", false);
        }
        m.modeSelectionScreenOptions(2);
        // The index counts from 0, so 5 cleared levels select index 4. The lower bound keeps a
        // player with none cleared from selecting -1.
        m.updateSelectedLevel(std::max(cleared - 1, 0));
        seconds(0.05f);
        sweep.check(w, "level list" + with);
        m.levelScreenOption(2);
        seconds(0.05f);
        sweep.check(w, "level list page 2" + with);
        m.levelScreenOption(3);
        m.modeSelectionScreenOptions(8);
        if (cleared > 12) {
            m.modeSelectionScreenOptions(6);
            seconds(0.05f);
            sweep.check(w, "time trials" + with);
            if (w.find("Canvas/TimeTrailLevels/Trial2Lock")) {
                show("Canvas/TimeTrailLevels/Trial2Lock/Hint");
                sweep.check(w, "time trials, lock tapped" + with);
                show("Canvas/TimeTrailLevels/Trial2Lock/Hint", false);
            }
            m.modeSelectionScreenOptions(7);
        }
        // The garage and the way into a level are checked only in the pass with nothing cleared.
        if (cleared != 0) continue;
        m.modeSelectionScreenOptions(2);
        m.levelScreenOption(1);
        seconds(0.05f);
        // The call with 3 at the end of each pass moves to the next vehicle, which keeps k in step
        // with the one on show.
        for (size_t k = 0; k < m.vehicles.size(); ++k) {
            const std::string garage = "garage, vehicle " + std::to_string(k);
            sweep.check(w, garage);
            m.carSelectionOptions(4);  // too little cash for all but the free one
            sweep.check(w, garage + ", buy pressed");
            // Each message is removed before the next press, so that every check sees one message
            // and not a pile of them.
            m.BuyMessageDestroy();
            // Vehicle 0 is left out because it is owned: pressing go would start the level, which
            // is checked after the loop.
            if (k > 0) {
                m.carSelectionOptions(1);  // not owned: the message says so
                sweep.check(w, garage + ", go pressed");
                m.BuyMessageDestroy();
                // Tapping the lock says what releases the bike.
                object("Canvas/VehicleScreen/LockPanel" + std::to_string(k)).getComponent<Button>()->click();
                seconds(0.05f);
                sweep.check(w, garage + ", lock tapped");
                m.BuyMessageDestroy();
            }
            m.carSelectionOptions(3);
            seconds(0.05f);
        }
        show("Canvas/AdCashScreen");
        show("Canvas/VehicleScreen", false);
        sweep.check(w, "earn cash screen");
        m.NetworkBackButton();
        seconds(0.05f);
        m.carSelectionOptions(1);  // vehicle 0 is owned: the hints before the level
        for (float t : {0.1f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
            seconds(t);
            sweep.check(w, "loading at " + std::to_string(w.time()).substr(0, 5) + " s");
        }
    }
    sweep.report();
}

// Every level of the build list, under each control scheme: the objective, the choice of
// controls, the driving screen (with the tutorial's hints where it has them), the pause, and
// the clear and game-over dialogs with what is left of the driving screen under them.
TEST_F(ShippedLayout, EveryLevelDialogAndHud) {
    // Index 0 is the menu, so the levels start at 1. The lower bound on the count keeps a build
    // list cut short from passing after only a few levels.
    const int levels = static_cast<int>(scenes.project()->buildList().size());
    ASSERT_GT(levels, 20);
    for (int index = 1; index < levels; ++index) {
        for (int scheme = 0; scheme < 3; ++scheme) {
            // Clearing and losing both end a run, so each scheme loads the level twice, six loads
            // per level. States from before the controls are chosen do not depend on the scheme
            // and are checked in the first of the six only. The boost and the tutorial are checked
            // only on the winning run.
            for (bool lose : {false, true}) {
                const std::string name = "scene " + std::to_string(index) + ", scheme " + std::to_string(scheme);
                load(index);
                seconds(0.5f);
                if (!lose && scheme == 0) sweep.check(w, name + ", loaded");
                seconds(0.6f);
                // A level is driven by one of two controllers with different steps, so the one
                // found decides which walk is taken.
                if (auto* level = w.findObjectOfType<GameControllerScript>()) {
                    if (!lose && scheme == 0) sweep.check(w, name + ", objective");
                    level->controlSelectionFunction();
                    seconds(0.05f);
                    if (!lose && scheme == 0) sweep.check(w, name + ", choosing controls");
                    level->selectControls(scheme);
                    seconds(0.1f);
                    sweep.check(w, name + ", driving");
                    if (GameObject* nos = w.find("Level/Canvas/GameplayDialogue/Dashboard/NosPanel", true);
                        nos && !lose) {
                        nos->setActive(true);
                        sweep.check(w, name + ", driving with the boost up");
                        nos->setActive(false);
                    }
                    if (GameObject* tutorial = w.find("Tutorial", true); tutorial && !lose) {
                        const char* groups[] = {"ButtonsTriggers", "TiltTriggers", "JoystickTriggers"};
                        // The group is picked by the scheme number: 0 for buttons, 1 for tilt, 2
                        // for the joystick. The order of the names must follow the values given to
                        // selectControls.
                        GameObject& group = object(std::string("Tutorial/") + groups[scheme]);
                        group.setActive(true);
                        for (GameObject* zone : group.children()) {
                            for (GameObject* c : zone->children()) c->setActive(true);
                            sweep.check(w, name + ", tutorial " + zone->name());
                            // Every other zone is cleared before the next is shown, but Hints
                            // stays up so that the cut scene below is measured over it.
                            if (zone->name() != "Hints")
                                for (GameObject* c : zone->children()) c->setActive(false);
                        }
                        // The cut scene's overlay comes up over hints a rider has not closed.
                        if (GameObject* side = w.find("TutorialCanvas/SidePanel", true)) {
                            side->setActive(true);
                            sweep.check(w, name + ", tutorial cut scene");
                            side->setActive(false);
                        }
                        // Hides whatever hints are still up, so that they do not lie under the
                        // pause and the closing dialogs.
                        group.setActive(false);
                    }
                    level->pauseGame();
                    seconds(0.05f);
                    sweep.check(w, name + ", paused");
                    level->pauseElements(2);
                    seconds(0.05f);
                    if (lose) {
                        level->gameOver();
                        seconds(0.1f);
                        sweep.check(w, name + ", game over");
                    } else {
                        // Checked twice: just after the clear, then about two seconds later, when
                        // the dialog has come up.
                        level->LevelClear();
                        seconds(0.1f);
                        sweep.check(w, name + ", cleared");
                        seconds(2.0f);
                        sweep.check(w, name + ", level clear dialog");
                        if (scheme == 0) {
                            // The hints shown before the next level loads.
                            level->levelClearMenu(2);
                            for (int i = 0; i < 5; ++i) {
                                seconds(1.0f);
                                sweep.check(w, name + ", leaving at " + std::to_string(i + 1) + " s");
                            }
                        }
                    }
                } else if (auto* truck = w.findObjectOfType<BackupGameControllerScript>()) {
                    if (!lose && scheme == 0) sweep.check(w, name + ", objective");
                    // The truck level needs its steps in this order: the cut scene is skipped to
                    // reach the choice of controls, and the engine is started only after a choice
                    // is made. The 1.1 seconds after the engine starts come before the driving
                    // screen is checked.
                    truck->skipCutScene();
                    seconds(0.05f);
                    if (!lose && scheme == 0) sweep.check(w, name + ", choosing controls");
                    truck->selectControls(scheme);
                    seconds(0.1f);
                    sweep.check(w, name + ", waiting for the engine");
                    truck->toggleEngine();
                    seconds(1.1f);
                    sweep.check(w, name + ", driving");
                    truck->pauseGame();
                    seconds(0.05f);
                    sweep.check(w, name + ", paused");
                    truck->pauseElements(2);
                    seconds(0.05f);
                    if (lose) {
                        truck->gameOver();
                        seconds(0.1f);
                        sweep.check(w, name + ", game over");
                    } else {
                        truck->LevelClear();
                        seconds(0.1f);
                        sweep.check(w, name + ", cleared");
                        seconds(3.1f);
                        sweep.check(w, name + ", level clear dialog");
                    }
                } else {
                    // A level with neither controller would otherwise go through unchecked.
                    ADD_FAILURE() << name << " has no level controller";
                }
            }
        }
    }
    sweep.report();
}

// A dialog reads top down, as the menu's screens do: its title above its buttons (screen y
// runs down).
TEST_F(ShippedLayout, LevelDialogsPutTheirTitleAboveTheirButtons) {
    for (int index : {2, 5}) {  // a motorbike level and a truck level, one per template
        load(index);
        for (const char* dialog :
             {"ObjectiveDialogue", "ControlDialogue", "PauseDialogue", "LevelClearDialogue", "GameOverDialogue"}) {
            const std::string path = std::string("Level/Canvas/") + dialog;
            // The rects are read straight after the load, with no frame stepped and no dialog
            // opened. As y runs down, y plus height is the title's lower edge: a title at 100 that
            // is 40 high needs each button to start at 140 or further down, and touching is
            // allowed.
            const Rect title = RectTransform::screenRectOf(object(path + "/Title"));
            const std::vector<Button*> buttons = object(path).getComponentsInChildren<Button>(true);
            // Without this, a dialog with no buttons would pass, since the loop below would have
            // nothing to compare.
            EXPECT_FALSE(buttons.empty()) << path;
            for (const Button* b : buttons)
                EXPECT_GE(RectTransform::screenRectOf(b->gameObject()).y, title.y + title.height)
                    << "scene " << index << ": " << objectPath(b->gameObject()) << " sits above its title";
        }
    }
}

}  // namespace
}  // namespace pw::render
