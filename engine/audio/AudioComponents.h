#pragma once

namespace sl {

// Registers the sound components (AudioSource, AudioMixer) with the component registry.
class AudioComponents {
public:
    static void registerAll();
};

} // namespace sl
