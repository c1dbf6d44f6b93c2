/*
 * Switches the weather in one step on the player's entry, setting three objects to fixed states
 * and then replacing the skybox. Nothing is restored on exit, so the change outlasts the stay.
 */
#include "objectives/triggerforraindrops.h"

#include "objectives/EventZone.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Registry.h"
#include "platform/core/World.h"
#include "platform/fx/SkySettings.h"
#include "platform/fx/SkyMaterial.h"

namespace pw {

void triggerforraindrops::OnTriggerEnter(Collider& other) {
    if (!enteredByPlayer(other)) return;
    setActive(rain, true);
    setActive(snow, false);
    setActive(raindrops, true);
    // The sky belongs to the world, so this shows everywhere and not only inside the zone.
    SkySettings::setSkybox(*world(), skybox2);
}

}  // namespace pw

using pw::triggerforraindrops;
PW_REGISTER(triggerforraindrops) {
    t.field("skybox2", &triggerforraindrops::skybox2)
        .field("rain", &triggerforraindrops::rain)
        .field("snow", &triggerforraindrops::snow)
        .field("raindrops", &triggerforraindrops::raindrops);
}
