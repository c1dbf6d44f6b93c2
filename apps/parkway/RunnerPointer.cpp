// The runner's presses on the screen: `click`, `tap` and `expect clickable` go through the
// same pointer rule as a finger (PointerInput): what lies on top at the point takes the press.
#include "Runner.h"
#include "platform/core/World.h"
#include "platform/reflect/FieldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace pw::runner {
namespace {

bool onScreen(Vec2 p) {
    return p.x >= 0 && p.x < RectTransform::kReferenceWidth && p.y >= 0 && p.y < RectTransform::kReferenceHeight;
}

// What a press at the point reaches; off the screen it reaches nothing.
PointerHit pressAt(const World& world, Vec2 point) {
    return onScreen(point) ? PointerInput::raycast(world, point) : PointerHit{};
}

std::string landedOn(const PointerHit& hit, Vec2 point) {
    if (!onScreen(point)) return "nothing (its centre lies off the screen)";
    if (!hit.element) return "nothing";
    return objectPath(*hit.receiver());
}

// The Button a target names: the component itself or the first one on its object.
Button* buttonOf(GameObject& object, Component* named) {
    if (auto* b = dynamic_cast<Button*>(named)) return b;
    return object.getComponent<Button>();
}

const char* whyNotPressable(const Button& button) {
    return !button.interactable ? "not interactable" : "not active and enabled";
}

}  // namespace

void Runner::click(const cmd::Click& c) {
    Component* named = nullptr;
    GameObject& object = objectFor(c.target, &named);
    Button* button = buttonOf(object, named);
    if (!button) fail(kScriptError, objectPath(object) + " has no Button");
    if (!button->canPress())
        fail(kExpectationFailed,
             "expected a Button to press on " + objectPath(object) + ", got one that is " + whyNotPressable(*button));
    const Vec2 point = PointerInput::centreOf(object);
    const PointerHit hit = pressAt(*world_, point);
    if (hit.button != button)
        // The player pressed there; whatever lies on top takes it, and the expectations decide.
        report("click on " + c.target.text + " landed on " + landedOn(hit, point), "note: ");
    if (hit.button) hit.button->click();
}

void Runner::tap(const cmd::Tap& c) {
    PointerInput::tap(*world_, c.point);
}

void Runner::expectClickable(const cmd::ExpectClickable& c) {
    const std::string want = "expected " + c.target.text + " clickable " + (c.clickable ? "true" : "false");
    Resolved r = resolveTarget(*world_, c.target);
    if (!r) fail(kExpectationFailed, want + ", got no such object: " + r.missing);
    Button* button = buttonOf(*r.object, r.component);
    if (!button) fail(kExpectationFailed, want + ", got no Button on " + objectPath(*r.object));
    std::string why;
    if (!button->canPress()) {
        why = std::string("false: it is ") + whyNotPressable(*button);
    } else {
        const Vec2 point = PointerInput::centreOf(*r.object);
        const PointerHit hit = pressAt(*world_, point);
        if (hit.button != button) why = "false: a press at its centre lands on " + landedOn(hit, point);
    }
    const bool clickable = why.empty();
    if (clickable != c.clickable) fail(kExpectationFailed, want + ", got " + (clickable ? "true" : why));
}

}  // namespace pw::runner
