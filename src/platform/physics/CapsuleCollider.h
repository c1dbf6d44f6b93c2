#pragma once
#include <cstdint>

#include "platform/physics/Collider.h"

namespace pw {

// The axis the capsule runs along, in its object's local axes.
enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        const auto axis = static_cast<int>(direction);
        s.axis = axis >= 0 && axis <= 2 ? axis : 1;
        return s;
    }
};

}  // namespace pw
