/*
 * Registers the drawable primitive's fields and shape names for reflection; the shape numbers
 * follow the order of the enumerators in PrimitiveShape.
 */
#include "platform/ui/Renderer.h"

#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER_ENUM(PrimitiveShape, {{"Box", 0}, {"Cylinder", 1}, {"Sphere", 2}, {"Plane", 3}});

PW_REGISTER(Renderer) {
    t.field("shape", &Renderer::shape)
        .field("size", &Renderer::size)
        .field("color", &Renderer::color)
        .field("texture", &Renderer::texture)
        .field("textureOffset", &Renderer::textureOffset);
}

}  // namespace pw
