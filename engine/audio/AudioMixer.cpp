/*
 * Passes the single parameter "volume" through to the device's process-wide master gain and stores
 * nothing itself, so separate mixers read and write the same value.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Log.h"

#include <cmath>

namespace sl {

void AudioMixer::describe(Describer& d) {
    d.op("SetVolume", [this](float v) { setFloat("volume", v); });
}

bool AudioMixer::setFloat(const std::string& name, float value) {
    if (name != "volume") {
        Log::write("audio: the mixer has no parameter '" + name + "'");
        return false;
    }
    // Infinity is refused here as well as NaN, and the gain set before stays in force.
    if (!std::isfinite(value)) {
        Log::write("audio: the mixer refused a volume that is not a number");
        return false;
    }
    AudioDevice::setMasterGain(value);
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float& out) const {
    if (name != "volume") return false;
    out = AudioDevice::masterGain();
    return true;
}

} // namespace sl
