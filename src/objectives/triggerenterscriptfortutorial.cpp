/*
 * Entry has two effects with different repeat rules: the panel is switched on each time, while
 * removal is requested once, so the 5 s run from the first entry.
 */
#include "objectives/triggerenterscriptfortutorial.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

void triggerenterscriptfortutorial::Start() { setActive(panel, false); }

void triggerenterscriptfortutorial::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(panel, true);
    // Tested after the panel call, so a re-entry can bring back a panel hidden in the meantime.
    if (leaving_) return;
    leaving_ = true;
    world()->destroy(gameObject(), 5.0f);
}

}  // namespace pw

using pw::triggerenterscriptfortutorial;
PW_REGISTER(triggerenterscriptfortutorial) { t.field("panel", &triggerenterscriptfortutorial::panel); }
