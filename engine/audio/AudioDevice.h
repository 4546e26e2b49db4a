#pragma once

#include "engine/audio/AudioClip.h"

#include <glm/glm.hpp>

#include <string>

namespace sl {

// The process-wide sound output (OpenAL Soft) and the library of synthesised clips.
// open() tries the default device, then a silent loopback device that is advanced by update()
// (so voices finish on time without a sound card), and otherwise runs without output; each
// fallback writes one log line. Everything here works without an open device: clips exist and
// play() just returns -1. Main thread only.
class AudioDevice {
public:
    // enabled = false (--no-sound) skips the device and logs that the game is silent.
    static bool open(bool enabled = true);
    static void close();
    // True when sources are mixed (a real device or the silent loopback one).
    static bool isOpen();
    // True when the output is the silent fallback.
    static bool isSilentFallback();

    // A synthesised clip by name (made on first use), or nullptr for an unknown name.
    static const AudioClip* clip(const std::string& name);

    // Starts a one-shot voice. gain >= 0 (1 = as made), position in world metres, spatial = false
    // plays it at the listener. A spatial voice is at full gain up to minDistance metres and falls
    // as minDistance / distance beyond, held from maxDistance on. Returns a voice id, or -1 when
    // nothing plays (no device, unknown clip, all voices busy).
    static int play(const std::string& clipName, const glm::vec3& position, bool spatial, float gain,
                    float minDistance = 2.0f, float maxDistance = 80.0f);
    // Starts a looping voice (engine, siren); it plays until stop(). pitch 0.25..4.
    static int playLoop(const std::string& clipName, const glm::vec3& position, bool spatial, float gain, float pitch,
                        float minDistance = 2.0f, float maxDistance = 80.0f);
    // Moves or retunes a voice; ignored for -1, a finished voice or non-finite values.
    static void setVoice(int voice, const glm::vec3& position, float gain, float pitch);
    static void stop(int voice);
    static bool isPlaying(int voice);
    static int activeVoices();

    // Listener pose in world space (+z forward, +y up in scene axes).
    static void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    // Master gain, 0..1 (values outside are clamped; NaN is refused with a log line).
    static void setMasterGain(float gain);
    static float masterGain();

    // Once per frame: frees finished voices; advances the silent device by dt seconds.
    static void update(float dt);
};

} // namespace sl
