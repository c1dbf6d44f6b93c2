// Holding the on-screen controls: a finger that stays down on a pedal, a steering button or
// the joystick, and lets go later (docs/scenario-format.md, "Input").
#include <sstream>

#include "Runner.h"
#include "platform/input/Input.h"
#include "platform/core/World.h"
#include "platform/kits/touchinput/TouchJoystick.h"
#include "platform/reflect/FieldText.h"
#include "platform/ui/Button.h"

namespace pw::runner {

void Runner::hold(const cmd::Hold& c) {
    Component* named = nullptr;
    GameObject& object = objectFor(c.target, &named);
    if (auto* stick = object.getComponent<TouchJoystick>()) {
        if (!stick->isActiveAndEnabled())
            fail(kExpectationFailed, "expected a joystick to hold on " + objectPath(object) + ", got one that is not shown");
        // A second hold on a held joystick drags the same finger.
        if (stick->held())
            stick->drag(c.offset);
        else
            stick->press(c.offset);
        return;
    }
    Button* button = dynamic_cast<Button*>(named);
    if (!button) button = object.getComponent<Button>();
    if (!button) fail(kScriptError, objectPath(object) + " has no Button or TouchJoystick to hold");
    if (!button->pointerDown()) {
        const char* why = !button->interactable ? "one that is not interactable" : "one that is not active and enabled";
        fail(kExpectationFailed, "expected a Button to hold on " + objectPath(object) + ", got " + why);
    }
}

void Runner::release(const cmd::Release& c) {
    Component* named = nullptr;
    GameObject& object = objectFor(c.target, &named);
    if (auto* stick = object.getComponent<TouchJoystick>()) {
        stick->release();
        return;
    }
    Button* button = dynamic_cast<Button*>(named);
    if (!button) button = object.getComponent<Button>();
    if (!button) fail(kScriptError, objectPath(object) + " has no Button or TouchJoystick to release");
    button->pointerUp();
}

void Runner::expectAxis(const cmd::ExpectAxis& c) {
    // The latched value: what a component reads in the frame that ran last.
    const float actual = world_->input().getAxis(c.name);
    if (!compareNumbers(actual, c.op, c.value, kFieldTolerance)) {
        std::ostringstream msg;
        msg << "expected axis " << c.name << " " << compareOpText(c.op) << " " << c.value << ", got " << actual;
        fail(kExpectationFailed, msg.str());
    }
}

}  // namespace pw::runner
