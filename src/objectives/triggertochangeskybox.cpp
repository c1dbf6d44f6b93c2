/*
 * Swaps rain for snow and replaces the world's skybox when the player enters. The states are
 * fixed, not toggled, so repeat entries ask for the same result, and leaving the zone restores
 * nothing.
 */
#include "objectives/triggertochangeskybox.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"
#include "platform/core/World.h"
#include "platform/fx/SkySettings.h"
#include "platform/fx/SkyMaterial.h"

namespace pw {

void triggertochangeskybox::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(rain, false);
    setActive(snow, true);
    SkySettings::setSkybox(*world(), skybox2);
}

}  // namespace pw

using pw::triggertochangeskybox;
PW_REGISTER(triggertochangeskybox) {
    t.field("skybox2", &triggertochangeskybox::skybox2)
        .field("rain", &triggertochangeskybox::rain)
        .field("snow", &triggertochangeskybox::snow);
}
