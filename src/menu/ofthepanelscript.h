#pragma once
// A panel that hides itself a few seconds (of game time) after it wakes.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace pw {

class ofthepanelscript : public Component {
public:
    static constexpr float kShowSeconds = 4.0f;

    void Awake() override;

private:
    Routine hideLater();
};

}  // namespace pw
