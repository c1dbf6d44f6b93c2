#pragma once
// Fixes the handle of the scrollbar on the same object at a twentieth of its track.
#include "platform/core/Component.h"

namespace pw {

class fakeScrollBar : public Component {
public:
    static constexpr float kHandleSize = 0.05f;

    void Awake() override;
};

}  // namespace pw
