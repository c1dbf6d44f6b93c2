#pragma once
// The on-screen steering joystick: a finger pressed on it and dragged `offset` pixels from its
// centre (reference screen, y down) moves the handle up to `radius` away. The handle feeds
// `horizontalAxis` (right +) and, when named, `verticalAxis` (up +) while held, and shows how
// far it is pushed right and left on two sliders (0 ... 1), which the tutorial reads.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Slider;

class TouchJoystick : public Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis;  // empty: the joystick only steers
    float radius = 100;        // pixels from the centre to full deflection
    float deadZone = 0.1f;     // a fraction of the radius that counts as centred
    Weak<Slider> rightSlider;
    Weak<Slider> leftSlider;

    void OnDisable() override;

    void press(Vec2 offset);
    void drag(Vec2 offset);
    void release();
    void PointerUp() { release(); }
    bool held() const { return held_; }
    // Handle position, -1 ... 1 on each axis (x right, y up).
    Vec2 handle() const { return handle_; }

private:
    void apply();
    bool held_ = false;
    Vec2 handle_{0, 0};
};

}  // namespace pw
