#pragma once
// The lens of a scene camera. The game zooms it (the nitro boost); a window draws the view of
// the "MainCamera" object with it.
#include "platform/core/Component.h"

namespace pw {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees

    // The camera on the first active object tagged "MainCamera"; none when it has none.
    static Camera* main(const World& world);
};

}  // namespace pw
