#include "platform/ui/Button.h"

#include "platform/ui/BindingInvoker.h"

namespace pw {

PW_REGISTER(Button) {
    t.field("interactable", &Button::interactable)
        .field("raycastTarget", &Button::raycastTarget)
        .field("onClick", &Button::onClick)
        .field("onPointerDown", &Button::onPointerDown)
        .field("onPointerUp", &Button::onPointerUp);
}

bool Button::click() {
    if (!canPress()) return false;
    BindingInvoker::scheduleNextFrame(*this, "onClick", onClick);
    return true;
}

bool Button::pointerDown() {
    if (!canPress()) return false;
    BindingInvoker::scheduleNextFrame(*this, "onPointerDown", onPointerDown);
    return true;
}

bool Button::pointerUp() {
    // A release always reaches the control, even if the button was switched off while held.
    if (!isActiveAndEnabled()) return false;
    BindingInvoker::scheduleNextFrame(*this, "onPointerUp", onPointerUp);
    return true;
}

}  // namespace pw
