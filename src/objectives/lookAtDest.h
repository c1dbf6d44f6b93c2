#pragma once
// The guidance arrow: turns toward its Target once a frame, after every ordinary update, so
// it sees where the vehicle and the route ended up this frame.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class lookAtDest : public Component {
public:
    Weak<GameObject> Target;  // none: the arrow holds its heading
    bool smooth = true;       // turn about the vertical only, easing in
    float damping = 6;

    void LateUpdate() override;
};

}  // namespace pw
