/*
 * Steers the guidance arrow along the children of the route object. Start aims it at the child
 * numbered counter, and changeTarget aims it at the child after that one and activates it.
 * Separately, touching a collider tagged "pickupsound" switches the sound object on for
 * kPickupSoundTime seconds.
 */
#include "objectives/Checkpoints.h"

#include <string>

#include "objectives/lookAtDest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(Checkpoints) {
    t.field("pickupsound", &Checkpoints::pickupsound)
        .field("arrowScript", &Checkpoints::arrowScript)
        .field("counter", &Checkpoints::counter)
        .op("changeTarget", &Checkpoints::changeTarget);
}

void Checkpoints::Start() {
    setActive(pickupsound, false);
    // An arrow assigned in the scene wins; the search runs only when the field is empty.
    if (!arrowScript) arrowScript = world()->findObjectOfType<lookAtDest>();
    lookAtDest* arrow = arrowScript.get();
    const auto& kids = gameObject().children();
    // With 3 children, counters 0 to 2 are accepted. A bad counter leaves the arrow's Target as it
    // was.
    if (counter < 0 || static_cast<size_t>(counter) >= kids.size()) {
        Log::warning("Checkpoints: counter " + std::to_string(counter) + " names no checkpoint of the route",
                     &gameObject());
        return;
    }
    if (arrow) arrow->Target = kids[static_cast<size_t>(counter)];
}

void Checkpoints::changeTarget() {
    const auto& kids = gameObject().children();
    // With 4 children, counter 2 selects child 3, while counter 3 is already the last and changes
    // nothing.
    if (counter < 0 || static_cast<size_t>(counter) + 1 >= kids.size()) return;
    GameObject* next = kids[static_cast<size_t>(counter) + 1];
    if (lookAtDest* arrow = arrowScript.get()) arrow->Target = next;
    next->setActive(true);
}

void Checkpoints::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "pickupsound") return;
    Log::info("kam nhe karta", &gameObject());
    setActive(pickupsound, true);
    StartCoroutine(pickupSoundOff());
}

Routine Checkpoints::pickupSoundOff() {
    co_await WaitSeconds(kPickupSoundTime);
    setActive(pickupsound, false);
}

}  // namespace pw
