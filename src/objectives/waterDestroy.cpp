/*
 * Calls gameOver on the linked controller when a collider whose own object is tagged Player
 * enters; with no controller linked, nothing happens.
 */
#include "objectives/waterDestroy.h"

#include "level/GameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(waterDestroy) {
    t.field("s", &waterDestroy::s);
}

void waterDestroy::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    if (GameControllerScript* gc = s.get()) gc->gameOver();
}

}  // namespace pw
