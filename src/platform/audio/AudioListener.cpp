#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AudioListener) {}

float AudioListener::volume(const World& world) {
    return world.listenerVolume();
}

void AudioListener::setVolume(World& world, float volume) {
    world.setListenerVolume(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace pw
