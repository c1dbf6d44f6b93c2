/*
 * Shows NOSobject at start and hides it when a collider tagged Player enters; no nitro points are
 * changed here.
 */
#include "vehicle/NosScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(NosScript) {
    t.field("NOSobject", &NosScript::NOSobject);
}

void NosScript::Start() {
    setActive(NOSobject, true);
}

void NosScript::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) setActive(NOSobject, false);
}

}  // namespace pw
