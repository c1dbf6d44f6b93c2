// Holding the on-screen controls: a finger that stays down on a pedal, a steering button or
// the joystick, and lets go later (docs/scenario-format.md, "Input"). The finger lands at the
// centre of the named control and, as with `click`, whatever lies on top there takes it.
#include <sstream>

#include "Runner.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/touchinput/TouchJoystick.h"
#include "platform/reflect/FieldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace pw::runner {
namespace {

bool onScreen(Vec2 p) {
    return p.x >= 0 && p.x < RectTransform::kReferenceWidth && p.y >= 0 && p.y < RectTransform::kReferenceHeight;
}

Button* buttonOn(GameObject& object, Component* named) {
    if (auto* b = dynamic_cast<Button*>(named)) return b;
    return object.getComponent<Button>();
}

}  // namespace

void Runner::hold(const cmd::Hold& c) {
    Component* named = nullptr;
    GameObject& object = objectFor(c.target, &named);
    auto* stick = object.getComponent<TouchJoystick>();
    // A second hold on a held joystick drags the finger that is already down.
    if (stick && stick->held()) {
        stick->drag(c.offset);
        return;
    }
    Button* button = buttonOn(object, named);
    if (!button) fail(kScriptError, objectPath(object) + " has no Button to hold");
    if (!button->canPress())
        fail(kExpectationFailed, "expected a Button to hold on " + objectPath(object) + ", got one that is " +
                                     (!button->interactable ? "not interactable" : "not active and enabled"));
    const Vec2 point = PointerInput::centreOf(object);
    const PointerHit hit = onScreen(point) ? PointerInput::raycast(*world_, point) : PointerHit{};
    if (hit.button != button)
        err_ << "note: " << file_ << ":" << line_ << ": hold on " << c.target.text << " landed on "
             << (hit.element ? objectPath(*hit.receiver()) : std::string("nothing")) << "\n";
    held_[c.target.text] = Weak<Button>(hit.button);
    if (!hit.button) return;
    if (auto* s = hit.button->gameObject().getComponent<TouchJoystick>())
        s->press(c.offset);
    else
        hit.button->pointerDown();
}

void Runner::release(const cmd::Release& c) {
    Component* named = nullptr;
    GameObject& object = objectFor(c.target, &named);
    // The finger lifts from what it went down on.
    Button* button = nullptr;
    if (auto it = held_.find(c.target.text); it != held_.end()) {
        button = it->second.get();
        held_.erase(it);
    } else {
        button = buttonOn(object, named);
    }
    if (!button) return;
    if (auto* s = button->gameObject().getComponent<TouchJoystick>())
        s->release();
    else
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
