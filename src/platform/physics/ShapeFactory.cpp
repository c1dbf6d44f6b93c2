/*
 * Turns a collider description and a scale into a Bullet shape, or into the volume of that same
 * shape. Both public functions first go through dims(), which applies scale, sign and minimum
 * sizes, so a volume always matches the shape that collides. They keep no state and the caller
 * owns the returned shape. A new shape kind needs a case in all three switches.
 */
#include "platform/physics/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/BulletMath.h"

namespace pw {
namespace {
// Degenerate sizes still make a valid shape (a flat box is a common floor).
constexpr float kMinExtent = 0.0005f;
constexpr float kDefaultMargin = 0.04f;

// Scaled sizes in the form Bullet wants. dims() fills only the members its kind uses; the others
// keep these defaults and mean nothing.
struct Dims {
    Vec3 half{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float cylinder = 1.0f;  // capsule: distance between the cap centres
};

// Absolute values make mirrored (negative) scales give the same size as positive ones. A sphere
// cannot become an ellipsoid, so it takes the largest axis scale.
Dims dims(const ColliderShape& s, const Vec3& scale) {
    const Vec3 a = glm::abs(scale);
    Dims d;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            d.half = glm::max(glm::abs(s.size) * a * 0.5f, Vec3(kMinExtent));
            break;
        case ColliderShape::Kind::Sphere:
            d.radius = std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), kMinExtent);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.axis, 0, 2);
            // The two axes other than the capsule's own; the larger scale wins, as the
            // cross-section must stay round. With axis 1, radius 0.5, height 2 and scale (1, 3,
            // 1), the radius stays 0.5 and the cylinder is 2 * 3 - 1 = 5.
            const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
            d.radius = std::max(std::abs(s.radius) * across, kMinExtent);
            // A capsule shorter than its diameter is a sphere.
            d.cylinder = std::max(std::abs(s.height) * a[axis] - 2.0f * d.radius, 0.0f);
            break;
        }
        case ColliderShape::Kind::Plane:
            break;
    }
    return d;
}
}  // namespace

std::unique_ptr<btCollisionShape> ShapeFactory::make(const ColliderShape& s, const Vec3& scale) {
    const Dims d = dims(s, scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(d.half));
            // The margin lies inside the box; keep it smaller than the thinnest side.
            const float smallest = std::min({d.half.x, d.half.y, d.half.z});
            box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Kind::Capsule:
            switch (std::clamp(s.axis, 0, 2)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(d.radius, d.cylinder);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(d.radius, d.cylinder);
                default:
                    return std::make_unique<btCapsuleShape>(d.radius, d.cylinder);
            }
        case ColliderShape::Kind::Plane:
            // The plane through the local origin facing +Y; size and scale have no effect on it.
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    }
    return nullptr;
}

float ShapeFactory::volume(const ColliderShape& s, const Vec3& scale) {
    const Dims d = dims(s, scale);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * d.half.x * d.half.y * d.half.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * pi * d.radius * d.radius * d.radius;
        case ColliderShape::Kind::Capsule:
            // The cylinder plus two half-sphere caps, which together make one sphere.
            return pi * d.radius * d.radius * (d.cylinder + 4.0f / 3.0f * d.radius);
        case ColliderShape::Kind::Plane:
            return 0.0f;
    }
    return 0.0f;
}

}  // namespace pw
