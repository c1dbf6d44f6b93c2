/*
 * Finds a world's sky setting and reads or replaces the material it points at. Both paths go
 * through current, so they agree on one object while the hierarchy stays the same.
 */
#include "platform/fx/SkySettings.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/SkyMaterial.h"
#include "platform/reflect/Registry.h"

namespace pw {

// The first match in hierarchy order wins, and inactive objects count too.
SkySettings* SkySettings::current(const World& world) { return world.findObjectOfType<SkySettings>(true); }

bool SkySettings::setSkybox(const World& world, const Weak<SkyMaterial>& material) {
    SkySettings* s = current(world);
    if (!s) {
        Log::warning("SkySettings: the scene has no sky setting; the sky stays as it is");
        return false;
    }
    s->skybox = material;
    return true;
}

SkyMaterial* SkySettings::skyboxOf(const World& world) {
    SkySettings* s = current(world);
    // Null both without a setting and when the weak reference no longer resolves.
    return s ? s->skybox.get() : nullptr;
}

}  // namespace pw

using pw::SkyMaterial;
using pw::SkySettings;
PW_REGISTER(SkyMaterial) {
    t.field("topColor", &SkyMaterial::topColor)
        .field("horizonColor", &SkyMaterial::horizonColor)
        .field("texture", &SkyMaterial::texture);
}
PW_REGISTER(SkySettings) { t.field("skybox", &SkySettings::skybox); }
