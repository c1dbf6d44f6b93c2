/*
 * Registers the capsule's fields and axis names for reflection; the numbers paired with the names
 * must match the CapsuleDirection values.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflect/Registry.h"

using pw::CapsuleCollider;
using pw::CapsuleDirection;

PW_REGISTER_ENUM(CapsuleDirection, {{"X", 0}, {"Y", 1}, {"Z", 2}});

PW_REGISTER(CapsuleCollider) {
    t.base<pw::Collider>()
        .field("radius", &CapsuleCollider::radius)
        .atLeast(0)
        .field("height", &CapsuleCollider::height)
        .atLeast(0)
        .field("direction", &CapsuleCollider::direction);
}
