#pragma once
// Unit meshes of the renderer's primitives (triangles with normals), centred on the origin:
// box and sphere 1 across, cylinder 1 across and 1 tall along y, plane 1 x 1 in xz facing up.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Renderer.h"

namespace pw::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

std::vector<MeshVertex> primitiveMesh(PrimitiveShape shape);

// The scale that turns the unit mesh into a renderer's size. A cylinder stands along the one
// size component that differs from the other two (wheels are [width, d, d]): its axis turns
// to x or z for those, which the rotation returned in axis carries.
struct PrimitiveFit {
    Vec3 scale{1, 1, 1};
    Quat axis{1, 0, 0, 0};
};
PrimitiveFit fitPrimitive(PrimitiveShape shape, const Vec3& size);

}  // namespace pw::render
