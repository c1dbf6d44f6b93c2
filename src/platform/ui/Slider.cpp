#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/BindingInvoker.h"

namespace pw {

PW_REGISTER(Slider) {
    t.field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
}

// A loaded value outside the range shows clamped from the start; no change is reported.
void Slider::Awake() {
    value = clampedValue(value);
}

float Slider::clampedValue(float v) const {
    // A range given the wrong way round still bounds the value.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, lo, hi);
}

bool Slider::setValue(float v) {
    const float next = clampedValue(v);
    if (next == value) return false;
    value = next;
    BindingInvoker::scheduleNextFrame(*this, "onValueChanged", onValueChanged);
    return true;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

}  // namespace pw
