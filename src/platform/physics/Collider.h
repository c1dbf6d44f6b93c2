#pragma once
// Base of the shape colliders. A collider belongs to the nearest enabled Rigidbody on its own
// object or an ancestor; without one it is static. Shapes follow the object's scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace pw {

class Rigidbody;
struct ColliderRecord;
template <class T>
class TypeBuilder;

// The geometry a collider describes, in its object's local units (before scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Plane };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    // The body this collider moves with; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool inWorld() const { return record_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void describeBase(TypeBuilder<Collider>& t);

private:
    friend class PhysicsSystem;
    ColliderRecord* record_ = nullptr;
};

}  // namespace pw
