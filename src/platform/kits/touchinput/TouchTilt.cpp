/*
 * Feeds the scaled device tilt to an axis on each Update and withdraws that share when disabled.
 */
#include "platform/kits/touchinput/TouchTilt.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/kits/touchinput/TouchAxisButton.h"
#include "platform/reflect/Registry.h"

namespace pw {

void TouchTilt::Update() {
    Input& input = world()->input();
    float v = std::clamp(input.tilt() * sensitivity, -1.0f, 1.0f);
    // clamp has already turned an infinite tilt into 1 or -1, but it lets NaN through, so the
    // finite test is still needed.
    if (std::abs(v) <= deadZone || !std::isfinite(v)) v = 0;
    input.setAxisShare(axis, touchOwnerId(*this), v);
}

void TouchTilt::OnDisable() { world()->input().clearAxisShares(touchOwnerId(*this)); }

}  // namespace pw

using pw::TouchTilt;
PW_REGISTER(TouchTilt) {
    t.field("axis", &TouchTilt::axis).field("sensitivity", &TouchTilt::sensitivity).field("deadZone", &TouchTilt::deadZone);
}
