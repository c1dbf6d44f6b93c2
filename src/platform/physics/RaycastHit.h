#pragma once
// The closest hit of a ray test.
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Weak<Collider> collider;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0.0f;

    GameObject* gameObject() const;  // the collider's own object
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the body the collider belongs to, if any
};

}  // namespace pw
