#pragma once
// Keeps its object over the player vehicle (the first object tagged "Player"), `height` above
// it and `ahead` in front along its heading, so that the guidance arrow rides along in the
// chase camera's picture instead of standing at the start. Only the position is set: the arrow
// turns itself toward its target.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class HoverOverPlayer : public Component {
public:
    float height = 2.6f;
    float ahead = 1.5f;

    void Update() override;

private:
    Weak<GameObject> player_;
};

}  // namespace pw
