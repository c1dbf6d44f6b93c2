/*
 * Gives an axis a fixed share between press and release, filed under an id made from the
 * component's handle.
 */
#include "platform/kits/touchinput/TouchAxisButton.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"

namespace pw {

uint64_t touchOwnerId(const Component& control) {
    // Index 3 with generation 2 gives 0x300000002, so a reused index with a new generation gets a
    // different id.
    return (static_cast<uint64_t>(control.handle().index) << 32) | control.handle().generation;
}

void TouchAxisButton::PointerDown() {
    if (!isActiveAndEnabled()) return;
    held_ = true;
    world()->input().setAxisShare(axis, touchOwnerId(*this), value);
}

void TouchAxisButton::PointerUp() {
    held_ = false;
    world()->input().clearAxisShares(touchOwnerId(*this));
}

void TouchAxisButton::OnDisable() {
    // Without this, a control hidden while pressed would keep feeding its axis.
    if (held_) PointerUp();
}

}  // namespace pw

using pw::TouchAxisButton;
PW_REGISTER(TouchAxisButton) {
    t.field("axis", &TouchAxisButton::axis)
        .field("value", &TouchAxisButton::value)
        .op("PointerDown", &TouchAxisButton::PointerDown)
        .op("PointerUp", &TouchAxisButton::PointerUp);
}
