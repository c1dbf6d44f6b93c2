/*
 * Registers the box's size for reflection, with zero as its lower bound.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/Registry.h"

using pw::BoxCollider;

PW_REGISTER(BoxCollider) {
    t.base<pw::Collider>().field("size", &BoxCollider::size).atLeast(0);
}
