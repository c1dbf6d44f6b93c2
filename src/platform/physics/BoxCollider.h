/*
 * Describes a box in local units; shape() builds a new value from the current size on each call.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace pw {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size;
        return s;
    }
};

}  // namespace pw
