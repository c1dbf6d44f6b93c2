/*
 * Starts a coroutine in Awake that waits kShowSeconds and then deactivates the object the
 * component sits on.
 */
#include "menu/ofthepanelscript.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(ofthepanelscript) {}

void ofthepanelscript::Awake() {
    StartCoroutine(hideLater());
}

Routine ofthepanelscript::hideLater() {
    co_await WaitSeconds(kShowSeconds);
    gameObject().setActive(false);
}

}  // namespace pw
