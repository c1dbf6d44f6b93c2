#pragma once
// A text element of the retained UI. Its rectangle is the object's RectTransform.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class Text : public Component {
public:
    std::string text;
    Color color;
    int32_t fontSize = 14;
    // Texts let presses through unless a layout asks them to take them.
    bool raycastTarget = false;
};

}  // namespace pw
