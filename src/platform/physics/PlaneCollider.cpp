/*
 * Registers PlaneCollider for reflection, with Collider as its base type.
 */
#include "platform/physics/PlaneCollider.h"

#include "platform/reflect/Registry.h"

using pw::PlaneCollider;

PW_REGISTER(PlaneCollider) {
    t.base<pw::Collider>();
}
