#pragma once
// An on-screen pedal or steering button: while held it adds `value` to a virtual axis (gas +1
// on "Vertical", brake -1, steer left -1 / right +1 on "Horizontal"). The Button on the same
// object binds its onPointerDown / onPointerUp to PointerDown / PointerUp, so a press reaches
// it the way every press reaches a button. Hiding the control lets go of it.
#include <string>

#include "platform/core/Component.h"

namespace pw {

class TouchAxisButton : public Component {
public:
    std::string axis = "Vertical";
    float value = 1;

    void OnDisable() override;

    void PointerDown();
    void PointerUp();
    bool held() const { return held_; }

private:
    bool held_ = false;
};

// The id an on-screen control gives its axis shares.
uint64_t touchOwnerId(const Component& control);

}  // namespace pw
