#pragma once
// The scene's sky setting: which SkyMaterial the sky shows. One per scene (on its lighting or
// settings object); weather zones switch it for the rest of the level.
#include "platform/core/Component.h"
#include "platform/core/Weak.h"

namespace pw {

class SkyMaterial;
class World;

class SkySettings : public Component {
public:
    Weak<SkyMaterial> skybox;

    // The first sky setting of the scene, or none.
    static SkySettings* current(const World& world);
    // Sets the scene's sky; a scene without a sky setting keeps its look, with a warning.
    static bool setSkybox(const World& world, const Weak<SkyMaterial>& material);
    static SkyMaterial* skyboxOf(const World& world);
};

}  // namespace pw
