/*
 * Sets one animator flag on the player's entry; nothing here clears it, so later entries set the
 * same value and leaving does not close the door.
 */
#include "objectives/openingcontainerdoor.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"
#include "platform/anim/Animator.h"

namespace pw {

void openingcontainerdoor::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    if (Animator* a = anim.get()) a->SetBool("open", true);
}

}  // namespace pw

using pw::openingcontainerdoor;
PW_REGISTER(openingcontainerdoor) {
    t.field("anim", &openingcontainerdoor::anim);
}
