#include "platform/ui/PointerPress.h"

#include "platform/ui/PointerInput.h"

namespace pw {

void PointerPress::down(World& world, Vec2 point) {
    // The touch rule: the topmost raycast target takes the press and passes it to its button.
    Button* under = PointerInput::raycast(world, point).button;
    pressed_ = under;
    if (under) under->pointerDown();
}

void PointerPress::up(World& world, Vec2 point) {
    Button* under = PointerInput::raycast(world, point).button;
    if (Button* b = pressed_.get()) {
        b->pointerUp();
        if (b == under) b->click();
    }
    pressed_ = nullptr;
}

}  // namespace pw
