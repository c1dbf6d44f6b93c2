#pragma once
// What a collision message carries: the collider on the far side and how the two met.
#include "platform/core/Math.h"
#include "platform/core/Weak.h"

namespace pw {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Weak<Collider> collider;      // the other collider
    Weak<Collider> thisCollider;  // the receiver's side of the pair
    Vec3 point{0, 0, 0};          // a contact point, world space
    Vec3 normal{0, 1, 0};         // from the other collider toward this one
    // Linear velocity of the other side minus this side, taken before the step that made
    // the contact (so it is the speed of the impact, not what the solver left of it).
    Vec3 relativeVelocity{0, 0, 0};
    Vec3 impulse{0, 0, 0};  // total impulse the solver applied to this side in the step
    int contactCount = 0;

    GameObject* gameObject() const;  // the other collider's object
    Rigidbody* rigidbody() const;    // the other collider's body, if any
};

}  // namespace pw
