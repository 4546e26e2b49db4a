#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

void AudioSource::describe(Describer& d) {
    d.field("clip", clip);
    d.field("volume", volume);
    d.field("spatial", spatial);
    d.field("playOnAwake", playOnAwake);
    d.op("Play", [this] { play(); });
    d.op("PlayOneShot", [this](const std::string& name) { playOneShot(name, 1.0f); });
}

void AudioSource::awake() {
    scene().system<AudioSystem>();
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    if (!std::isfinite(volumeScale) || !std::isfinite(volume)) {
        Log::write("audio: " + object().path() + " refused a volume that is not a number");
        return;
    }
    if (!AudioDevice::clip(clipName)) {
        Log::write("audio: " + object().path() + " has no clip named '" + clipName + "'");
        return;
    }
    ++mPlayCount;
    mLastClip = clipName;
    mLastVolume = std::clamp(volumeScale, 0.0f, 1.0f) * std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::play(clipName, transform().position(), spatial, mLastVolume);
}

} // namespace sl
