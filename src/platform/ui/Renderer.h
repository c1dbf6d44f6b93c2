#pragma once
// What a window draws for a visible 3D object: a primitive of a size and colour, with an
// optional texture whose offset can scroll. Headless runs ignore it; enabled decides whether
// it is drawn (the vehicle's flame effects switch their renderers).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/reflect/Assets.h"

namespace pw {

enum class PrimitiveShape { Box, Cylinder, Sphere, Plane };

class Renderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 size{1, 1, 1};
    Color color;
    TextureRef texture;
    Vec2 textureOffset{0, 0};  // main texture offset, in texture units
};

}  // namespace pw
