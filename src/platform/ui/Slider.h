#pragma once
// A slider of the retained UI: a value kept between minValue and maxValue. A change through
// setValue runs the onValueChanged bindings in the next frame, like a button press.
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Registry.h"

namespace pw {

class Slider : public Component {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    std::vector<ButtonBinding> onValueChanged;

    void Awake() override;

    // Clamped into the range (rounded with wholeNumbers). Returns whether the value changed.
    bool setValue(float v);
    // Value as a fraction 0 ... 1 of the range (0 for an empty range).
    float normalizedValue() const;
    float clampedValue(float v) const;
};

}  // namespace pw
