#pragma once
// Shows or hides a panel from a button. Button bindings pass no object, so the panel the
// buttons mean is the field rewardCanvas; code may pass any object.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class GameObject;

class rewardShow : public Component {
public:
    Weak<GameObject> rewardCanvas;

    void show(GameObject& panel);
    void hide(GameObject& panel);
    // Bound to buttons: act on rewardCanvas.
    void show();
    void hide();
};

}  // namespace pw
