#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// A mono 16-bit sound held in memory. Clips are made at start-up by SoundSynth.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;          // samples per second
    std::vector<std::int16_t> samples;
    bool loop = false;               // engine and siren are loops

    float seconds() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

} // namespace sl
