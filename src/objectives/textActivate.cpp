/*
 * Keeps the state for the next entry in a flag, which is applied first and flipped afterwards.
 */
#include "objectives/textActivate.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

// Overrides the registered value, so the first entry shows the text.
void textActivate::Start() { activate = true; }

void textActivate::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(text, activate);
    activate = !activate;
}

}  // namespace pw

using pw::textActivate;
PW_REGISTER(textActivate) {
    t.field("text", &textActivate::text).field("activate", &textActivate::activate);
}
