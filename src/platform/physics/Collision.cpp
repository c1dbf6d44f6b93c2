/*
 * Resolves the far side through its weak handle at each call, so a collider already gone gives
 * null.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

namespace pw {

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Rigidbody* Collision::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

}  // namespace pw
