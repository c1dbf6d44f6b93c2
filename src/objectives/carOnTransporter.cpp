/*
 * Ends the level when this trigger meets a tagged volume. Start only schedules the lookup, which
 * caches whichever of two controller types sits on the tagged controller object; the trigger
 * handler then reports to the one it has.
 */
#include "objectives/carOnTransporter.h"

#include "level/BackupGameControllerScript.h"
#include "level/GameControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(carOnTransporter) {
    t.op("afterPlayerInstantiate", &carOnTransporter::afterPlayerInstantiate);
}

void carOnTransporter::Start() {
    Invoke("afterPlayerInstantiate", kFindDelay);
}

void carOnTransporter::afterPlayerInstantiate() {
    if (GameObject* gc = world()->findWithTag("GameController")) {
        controller_ = gc->getComponent<GameControllerScript>();
        truckController_ = gc->getComponent<BackupGameControllerScript>();
    }
}

void carOnTransporter::OnTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "transporterCube") return;
    GameControllerScript* gc = controller_.get();
    BackupGameControllerScript* truck = truckController_.get();
    // Contact during the first 2 s, before the lookup has run, ends here without effect.
    if (!gc && !truck) return;
    // If both controllers are present only the first is told, so one contact reports one loss.
    if (gc)
        gc->gameOver();
    else
        truck->gameOver();
    Log::info("Not on Trailer", &gameObject());
}

}  // namespace pw
