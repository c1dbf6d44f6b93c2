#pragma once
// Puts the game back to normal speed when its scene starts (a level left while paused).
#include "platform/core/Component.h"

namespace pw {

class TestScript : public Component {
public:
    void Start() override;
};

}  // namespace pw
