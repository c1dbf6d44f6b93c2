/*
 * Converts a finger offset into a handle position and passes it to the input axes and two sliders.
 * press() must come first, because drag() ignores offsets while nothing is held. Pressing,
 * dragging and releasing all end in apply(), which publishes the current state.
 */
#include "platform/kits/touchinput/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/touchinput/TouchAxisButton.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/Slider.h"

namespace pw {

void TouchJoystick::press(Vec2 offset) {
    if (!isActiveAndEnabled()) return;
    held_ = true;
    drag(offset);
}

void TouchJoystick::drag(Vec2 offset) {
    if (!held_) return;
    // A NaN would slip past the length test below and reach the axes.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) offset = Vec2(0, 0);
    Vec2 v = radius > 0 ? Vec2(offset.x, -offset.y) / radius : Vec2(0, 0);
    const float length = glm::length(v);
    if (length > 1) v /= length;  // the handle stops at the rim
    // The dead zone is cut out and the rest stretched, so full deflection still reads 1.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    // Works on each axis separately: with a dead zone of 0.1, 0.55 becomes 0.45 / 0.9 = 0.5, and
    // 0.1 becomes 0.
    auto shape = [dz](float a) { return std::abs(a) <= dz ? 0.0f : std::copysign((std::abs(a) - dz) / (1 - dz), a); };
    handle_ = Vec2(shape(v.x), shape(v.y));
    apply();
}

void TouchJoystick::release() {
    held_ = false;
    handle_ = Vec2(0, 0);
    apply();
}

void TouchJoystick::OnDisable() {
    if (held_) release();
}

void TouchJoystick::apply() {
    Input& input = world()->input();
    const uint64_t id = touchOwnerId(*this);
    // Dropping the old shares first covers release and an axis name changed in mid-drag.
    input.clearAxisShares(id);
    if (held_) {
        input.setAxisShare(horizontalAxis, id, handle_.x);
        if (!verticalAxis.empty()) input.setAxisShare(verticalAxis, id, handle_.y);
    }
    // At x = -0.4 the right slider shows 0 and the left 0.4; release() zeroes the handle first, so
    // both return to 0.
    if (Slider* s = rightSlider.get()) s->setValue(std::max(0.0f, handle_.x));
    if (Slider* s = leftSlider.get()) s->setValue(std::max(0.0f, -handle_.x));
}

}  // namespace pw

using pw::TouchJoystick;
PW_REGISTER(TouchJoystick) {
    t.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::deadZone)
        .field("rightSlider", &TouchJoystick::rightSlider)
        .field("leftSlider", &TouchJoystick::leftSlider)
        .op("PointerUp", &TouchJoystick::PointerUp);
}
