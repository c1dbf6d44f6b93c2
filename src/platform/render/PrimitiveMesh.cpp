/*
 * Generates unindexed triangle lists for the unit shapes and works out how to stretch and turn
 * them to a wanted size. primitiveMesh picks the builder; box and plane are made of quads,
 * cylinder and sphere of kSegments steps around y. fitPrimitive relies on the cylinder being built
 * along y, so the two must change together.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace pw::render {
namespace {

constexpr int kSegments = 24;

// Corners come in order around the edge, since the split runs along a-c; all six vertices share
// one flat normal.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    for (const Vec3& p : {a, b, c, a, c, d}) out.push_back({p, n});
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> v;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            // u and w are half edges along the next two axes, wrapping round: for axis 1 they lie
            // along z and x.
            Vec3 n(0), u(0), w(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            w[(axis + 2) % 3] = h;
            const Vec3 c = n * h;
            quad(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
        }
    return v;
}

// Rim points are stored separately for side and cap, with radial and vertical normals, so the rim
// shades as a hard edge. Each segment adds 12 vertices, 288 in all.
std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> v;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * i / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / kSegments;
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        const Vec3 p0 = d0 * r, p1 = d1 * r;
        v.push_back({p0 + Vec3(0, -h, 0), d0});
        v.push_back({p1 + Vec3(0, -h, 0), d1});
        v.push_back({p1 + Vec3(0, h, 0), d1});
        v.push_back({p0 + Vec3(0, -h, 0), d0});
        v.push_back({p1 + Vec3(0, h, 0), d1});
        v.push_back({p0 + Vec3(0, h, 0), d0});
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n(0, s, 0);
            v.push_back({Vec3(0, s * h, 0), n});
            v.push_back({p0 + n * h, n});
            v.push_back({p1 + n * h, n});
        }
    }
    return v;
}

// Rings run from the top pole (theta 0) to the bottom one (pi). At a pole two corners of a cell
// meet, so one of its two triangles has practically no area.
std::vector<MeshVertex> sphere() {
    std::vector<MeshVertex> v;
    const int rings = kSegments / 2;
    auto at = [&](int ring, int seg) {
        const float theta = std::numbers::pi_v<float> * ring / rings;
        const float phi = 2 * std::numbers::pi_v<float> * seg / kSegments;
        const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        // On a sphere around the origin the normal is the direction to the point, so the position
        // is just the normal times the radius.
        return MeshVertex{n * 0.5f, n};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const MeshVertex a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            for (const MeshVertex& m : {a, b, c, a, c, d}) v.push_back(m);
        }
    return v;
}

std::vector<MeshVertex> plane() {
    std::vector<MeshVertex> v;
    quad(v, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return v;
}

}  // namespace

std::vector<MeshVertex> primitiveMesh(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return box();
        case PrimitiveShape::Cylinder: return cylinder();
        case PrimitiveShape::Sphere: return sphere();
        case PrimitiveShape::Plane: return plane();
    }
    // Reached only by a value outside the enumerators.
    return box();
}

PrimitiveFit fitPrimitive(PrimitiveShape shape, const Vec3& size) {
    PrimitiveFit f;
    if (shape == PrimitiveShape::Plane) {
        f.scale = {size.x, 1, size.z};  // a plane has no thickness
        return f;
    }
    if (shape != PrimitiveShape::Cylinder) {
        f.scale = size;
        return f;
    }
    // The comparisons are exact, so the two diameters must be the same float. Size (0.2, 1, 1)
    // becomes scale (1, 0.2, 1): the thickness goes to the mesh's own y, and the quarter turn then
    // lays y along x.
    if (size.y == size.z && size.x != size.y) {  // axis along x
        f.scale = {size.y, size.x, size.z};
        f.axis = math::angleAxis(90, math::kForward);
    } else if (size.x == size.y && size.z != size.x) {  // axis along z
        f.scale = {size.x, size.z, size.y};
        f.axis = math::angleAxis(90, math::kRight);
    } else {
        // Also taken when all three components are equal or all differ: the cylinder then stays
        // along y.
        f.scale = size;
    }
    return f;
}

}  // namespace pw::render
