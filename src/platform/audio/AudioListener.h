#pragma once
// The ears of the scene (on the main camera). The overall volume is the world's listener
// volume; these helpers keep it within 0 ... 1.
#include "platform/core/Component.h"

namespace pw {

class World;

class AudioListener : public Component {
public:
    static float volume(const World& world);
    static void setVolume(World& world, float volume);
};

}  // namespace pw
