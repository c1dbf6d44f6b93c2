#pragma once
// Scrolls the glow texture of its own renderer diagonally, 0.1 texture units a second.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Renderer;

class RotateGlow : public Component {
public:
    Weak<Renderer> mat;
    Vec2 rate{1, 1};
    Vec2 val{0, 0};

    static constexpr float kScrollSpeed = 0.1f;

    void Start() override;
    void Update() override;
};

}  // namespace pw
