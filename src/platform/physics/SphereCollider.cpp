/*
 * Registers the sphere's radius, at least 0, on top of Collider's fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflect/Registry.h"

using pw::SphereCollider;

PW_REGISTER(SphereCollider) {
    t.base<pw::Collider>().field("radius", &SphereCollider::radius).atLeast(0);
}
