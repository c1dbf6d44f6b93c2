/*
 * Reads and sets the volume held by the given World, clamping on the way in, so 1.5 is stored as
 * 1.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/reflect/Registry.h"

namespace pw {

PW_REGISTER(AudioListener) {}

float AudioListener::volume(const World& world) {
    return world.listenerVolume();
}

void AudioListener::setVolume(World& world, float volume) {
    world.setListenerVolume(math::clamp01(volume));
}

}  // namespace pw
