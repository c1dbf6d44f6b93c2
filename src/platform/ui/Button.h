#pragma once
// A button of the retained UI. A press runs its onClick bindings, in order, in the next frame
// (never inside the frame of the press). onPointerDown / onPointerUp serve hold-to-use controls
// such as the boost button. Its look is the Image and Text on the same object and below it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Registry.h"

namespace pw {

class Button : public Component {
public:
    bool interactable = true;
    // Its rectangle takes presses even on an object without an Image (an invisible hit area).
    bool raycastTarget = true;
    std::vector<ButtonBinding> onClick;
    std::vector<ButtonBinding> onPointerDown;
    std::vector<ButtonBinding> onPointerUp;

    // A tap by the player or a driver (PointerInput finds the button under a screen point). False (nothing scheduled) when the button is not
    // interactable or not active and enabled.
    bool click();
    bool pointerDown();
    bool pointerUp();
    bool canPress() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace pw
