#pragma once
// Internal: Bullet shapes for our colliders, with scale applied, and their volumes.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "platform/physics/Collider.h"

namespace pw {

class ShapeFactory {
public:
    static std::unique_ptr<btCollisionShape> make(const ColliderShape& shape, const Vec3& scale);
    static float volume(const ColliderShape& shape, const Vec3& scale);
};

}  // namespace pw
