/*
 * Adds both sound component types to ComponentRegistry, AudioSource first, through one call to
 * registerAll().
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

void AudioComponents::registerAll() {
    ComponentRegistry::add<AudioSource>();
    ComponentRegistry::add<AudioMixer>();
}

} // namespace sl
