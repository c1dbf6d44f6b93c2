#pragma once
// Road arrows: scrolls the renderer's texture along the road with game time.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class Renderer;

class RoadArrowMove : public Component {
public:
    float scrollspeed = 0.5f;  // texture units per second
    Weak<Renderer> rend;       // the object's own renderer, taken at start

    void Start() override;
    void Update() override;
};

}  // namespace pw
