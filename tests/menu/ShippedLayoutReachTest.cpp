// The shipped screens: every button a screen shows can be pressed where it is drawn, unless a
// lock meant to block it lies over it; and each lock does lie over what it blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/BuildIndex.h"
#include "menu/Lockenable.h"
#include "menu/MainMenuScript.h"
#include "menu/TextEnable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"

namespace pw {
namespace {

// "Button lands on Other" for every active Button under root that a press at its centre misses.
std::vector<std::string> unreachableButtons(const World& w, const GameObject& root) {
    std::vector<std::string> out;
    for (Button* b : root.getComponentsInChildren<Button>()) {
        const PointerHit hit = PointerInput::raycast(w, PointerInput::centreOf(b->gameObject()));
        if (hit.button != b)
            out.push_back(objectPath(b->gameObject()) + " lands on " +
                          (hit.element ? objectPath(*hit.receiver()) : std::string("nothing")));
    }
    return out;
}

// Shows one child of the canvas (or a few) and hides the others, as a screen switch does.
void showOnly(GameObject& canvas, const std::vector<std::string>& shown) {
    for (GameObject* c : canvas.children())
        c->setActive(std::find(shown.begin(), shown.end(), c->name()) != shown.end());
}

class ShippedLayoutReachTest : public ::testing::Test {
protected:
    ShippedLayoutReachTest() : scenes(w.system<SceneManager>()) { scenes.setContentRoot(PARKWAY_CONTENT_DIR); }
    GameObject& load(int index) {
        const auto op = scenes.loadSceneNow(index);
        EXPECT_FALSE(op->error()) << *op->error();
        GameObject* canvas = w.find(index == BuildIndex::kMenu ? "Canvas" : "Level/Canvas", true);
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }
    World w;
    SceneManager& scenes;
};

TEST_F(ShippedLayoutReachTest, EveryMenuButtonIsReachableOnceItsLocksAreGone) {
    GameObject& canvas = load(BuildIndex::kMenu);
    MainMenuScript* menu = w.findObjectOfType<MainMenuScript>(true);
    ASSERT_NE(menu, nullptr);
    std::vector<GameObject*> locks;
    for (const auto& lock : menu->levelObjects) locks.push_back(lock.get());
    for (const Weak<GameObject>* o : {&menu->proModeActivate, &menu->freeRoamActivate, &menu->panel1, &menu->panel2,
                                      &menu->panel3, &menu->panel4, &menu->panel5, &menu->panel6, &menu->panel7})
        locks.push_back(o->get());
    for (auto* l : w.findObjectsOfType<TextEnable>(true)) locks.push_back(&l->gameObject());
    for (auto* l : w.findObjectsOfType<Lockenable>(true)) locks.push_back(&l->gameObject());
    for (GameObject* lock : locks) {
        ASSERT_NE(lock, nullptr);
        lock->setActive(false);
    }
    for (GameObject* screen : canvas.children()) {
        showOnly(canvas, {screen->name()});
        EXPECT_EQ(unreachableButtons(w, *screen), std::vector<std::string>{}) << screen->name();
    }
    // The level list's second page.
    showOnly(canvas, {"LevelScreen"});
    menu->levelSeletionPanels[0]->setActive(false);
    menu->levelSeletionPanels[1]->setActive(true);
    EXPECT_EQ(unreachableButtons(w, canvas), std::vector<std::string>{});

    // Back on, every lock takes the presses meant for the control below it.
    for (GameObject* lock : locks) {
        GameObject* screen = lock;
        while (screen->parent() != &canvas) screen = screen->parent();
        showOnly(canvas, {screen->name()});
        for (const auto& page : menu->levelSeletionPanels) page->setActive(lock->isDescendantOf(*page));
        lock->setActive(true);
        const PointerHit hit = PointerInput::raycast(w, PointerInput::centreOf(*lock));
        EXPECT_EQ(hit.receiver() ? objectPath(*hit.receiver()) : std::string("nothing"), objectPath(*lock));
        lock->setActive(false);
    }
}

TEST_F(ShippedLayoutReachTest, EveryLevelDialogButtonIsReachable) {
    GameObject& canvas = load(BuildIndex::kMenu + 4);  // a career level on the shared template
    const std::vector<std::vector<std::string>> screens = {
        {"ObjectiveDialogue"}, {"ControlDialogue"},    {"GameplayDialogue", "DrivingControls"},
        {"PauseDialogue"},     {"LevelClearDialogue"}, {"GameOverDialogue"}};
    // A level shows one control scheme: its steering controls and its gas panel, with the brake
    // pedal and the mini-map common to all; they share the screen with the dashboard.
    const std::vector<std::vector<std::string>> schemes = {{"ButtonControls", "ButtonGasPanel"},
                                                           {"TiltControls", "TiltGasPanel"},
                                                           {"SteeringControls", "JoystickGasPanel"}};
    for (const auto& shown : screens) {
        for (const auto& scheme : schemes) {
            showOnly(canvas, shown);
            if (GameObject* controls = canvas.findChild("DrivingControls"))
                for (GameObject* c : controls->children())
                    c->setActive(c->name() == "BrakePedal" || c->name() == "MiniMap" ||
                                 std::find(scheme.begin(), scheme.end(), c->name()) != scheme.end());
            EXPECT_EQ(unreachableButtons(w, canvas), std::vector<std::string>{}) << shown.front() << " " << scheme.front();
        }
    }
}

}  // namespace
}  // namespace pw
