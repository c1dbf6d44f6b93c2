#pragma once
// An endless flat ground: the plane through the collider's centre, facing its object's up axis.
// Meant for static ground (a collider with no Rigidbody above it); Bullet's plane shape meets
// boxes, spheres and capsules more cheaply than a huge floor box does, and ray tests against it
// are one dot product. Under a Rigidbody it adds no volume and no mass.
#include "platform/physics/Collider.h"

namespace pw {

class PlaneCollider : public Collider {
public:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Plane;
        return s;
    }
};

}  // namespace pw
