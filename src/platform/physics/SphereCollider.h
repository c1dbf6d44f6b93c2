/*
 * Describes a sphere by its radius alone, unscaled; ShapeFactory applies the object's scale later.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace pw {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius;
        return s;
    }
};

}  // namespace pw
