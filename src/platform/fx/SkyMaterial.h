#pragma once
// A sky a scene can show: a gradient from the horizon to the top, or an image. Scenes keep
// their skies as objects (or templates) and point at them; a window draws the current one.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"

namespace pw {

class SkyMaterial : public Component {
public:
    Color topColor{0.35f, 0.55f, 0.85f, 1};
    Color horizonColor{0.75f, 0.85f, 0.95f, 1};
    TextureRef texture;  // empty: the gradient
};

}  // namespace pw
