// The tutorial's hints sit over the driving screen: with every hint of a scheme up, each driving
// control of that scheme and each hint's close button still takes a press at its centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"

namespace pw {
namespace {

// Loads a real level scene and checks that tutorial hints do not cover what the player must press.
// For each control scheme it shows that scheme's controls and all its hints together, hides the
// rest, and casts a pointer ray at the centre of each button. The helper switches on a whole
// subtree, because a child's own flag may be off even when its parent is shown.
void showAll(GameObject& o) {
    o.setActive(true);
    for (GameObject* c : o.children()) showAll(*c);
}

TEST(TutorialLayout, HintsLeaveTheControlsOfTheirSchemeReachable) {
    World w;
    SceneManager& scenes = w.system<SceneManager>();
    scenes.setContentRoot(PARKWAY_CONTENT_DIR);
    const auto op = scenes.loadSceneNow(4);
    // The error text is dereferenced only when the assertion fails, as GoogleTest does not
    // evaluate the message otherwise.
    ASSERT_FALSE(op->error()) << *op->error();
    GameObject* canvas = w.find("Level/Canvas", true);
    ASSERT_TRUE(canvas);
    struct Scheme {
        const char* group;
        std::vector<std::string> controls;
    } schemes[] = {{"ButtonsTriggers", {"ButtonControls", "ButtonGasPanel"}},
                   {"TiltTriggers", {"TiltControls", "TiltGasPanel"}},
                   {"JoystickTriggers", {"SteeringControls", "JoystickGasPanel"}}};
    for (const Scheme& s : schemes) {
        SCOPED_TRACE(s.group);
        // All three schemes share one loaded scene, so visibility is set anew for each, including
        // what the previous one turned off.
        for (GameObject* c : canvas->children()) c->setActive(c->name() == "GameplayDialogue" || c->name() == "DrivingControls");
        for (GameObject* c : canvas->findChild("DrivingControls")->children()) {
            const bool on = c->name() == "BrakePedal" || c->name() == "MiniMap" ||
                            std::find(s.controls.begin(), s.controls.end(), c->name()) != s.controls.end();
            if (on) showAll(*c); else c->setActive(false);
        }
        GameObject* tutorial = w.find("Tutorial", true);
        for (GameObject* g : tutorial->children()) g->setActive(false);
        GameObject* group = tutorial->findChild(s.group);
        showAll(*group);
        std::vector<Button*> buttons = canvas->getComponentsInChildren<Button>();
        for (Button* b : group->getComponentsInChildren<Button>()) buttons.push_back(b);
        // Guards against passing with an empty or nearly empty list, should the lookup find no
        // buttons.
        ASSERT_GT(buttons.size(), 10u);
        for (Button* b : buttons) {
            const PointerHit hit = PointerInput::raycast(w, PointerInput::centreOf(b->gameObject()));
            // The hit must be this very button: an element lying over its centre would take the
            // press, and the message names it.
            EXPECT_EQ(hit.button, b) << objectPath(b->gameObject()) << " lands on "
                                     << (hit.element ? objectPath(*hit.receiver()) : std::string("nothing"));
        }
    }
}

}  // namespace
}  // namespace pw
