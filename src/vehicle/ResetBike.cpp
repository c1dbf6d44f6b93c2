/*
 * Passes a Player-tagged collider's entry on to the linked carReset, which moves the vehicle it
 * holds itself, not the collider that entered.
 */
#include "vehicle/ResetBike.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Registry.h"
#include "vehicle/carReset.h"

namespace pw {

PW_REGISTER(ResetBike) {
    t.field("CarReset", &ResetBike::CarReset);
}

void ResetBike::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (carReset* reset = CarReset.get()) reset->ResetCar();
    Log::info("yessssssssssssssssss", &gameObject());
}

}  // namespace pw
