/*
 * Turns a component's settings into AudioDevice voices. One-shots are started and let go, so only
 * the loop's voice id is kept, with -1 for no loop. The source is in the scene's AudioSystem while
 * enabled, and disabling it also stops the loop. Counts and last-play values are recorded before
 * the device is asked, so they hold even when nothing can be heard.
 */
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
    d.field("volume", volume, {0, 1});
    d.field("spatial", spatial);
    d.field("playOnAwake", playOnAwake);
    d.field("loop", loop);
    d.field("pitch", pitch, {0.25, 4});
    d.field("minDistance", minDistance, {0.01, 100000, "m"});
    d.field("maxDistance", maxDistance, {0.01, 100000, "m"});
    d.op("Play", [this] { play(); });
    d.op("Stop", [this] { stop(); });
    d.op("PlayOneShot", [this](const std::string& name) { playOneShot(name, 1.0f); });
}

void AudioSource::onEnable() { scene().system<AudioSystem>().add(*this); }

void AudioSource::onDisable() {
    stop();
    // This lookup can come back empty, hence the test; the loop has been stopped by then either
    // way.
    if (AudioSystem* a = scene().findSystem<AudioSystem>()) a->remove(*this);
}

void AudioSource::awake() {
    scene().system<AudioSystem>();
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::play() {
    // Without loop the clip takes the one-shot path, where the pitch field has no effect.
    if (!loop) {
        playOneShot(clip, 1.0f);
        return;
    }
    if (isPlaying()) return;
    if (!AudioDevice::clip(clip)) {
        Log::write("audio: " + object().path() + " has no clip named '" + clip + "'");
        return;
    }
    ++mPlayCount;
    mLastClip = clip;
    // A non-finite volume starts the loop at gain 0, whereas a one-shot is refused for it.
    mLastVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    mLoopVoice = AudioDevice::playLoop(clip, transform().position(), spatial, mLastVolume,
                                       std::isfinite(pitch) ? pitch : 1.0f, minDistance, maxDistance);
}

void AudioSource::stop() {
    AudioDevice::stop(mLoopVoice);
    // The slot may be given to another sound next, so the id must not be kept.
    mLoopVoice = -1;
}

bool AudioSource::isPlaying() const { return AudioDevice::isPlaying(mLoopVoice); }

void AudioSource::updateLoop() {
    if (mLoopVoice < 0) return;
    // The voice can end without stop(), for example when the device closes; forgetting its id
    // keeps later updates off whatever plays in that slot next.
    if (!AudioDevice::isPlaying(mLoopVoice)) {
        mLoopVoice = -1;
        return;
    }
    AudioDevice::setVoice(mLoopVoice, transform().position(), std::clamp(volume, 0.0f, 1.0f), pitch);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    playOneShotAt(clipName, transform().position(), volumeScale);
}

void AudioSource::playOneShotAt(const std::string& clipName, const glm::vec3& position, float volumeScale) {
    // All the refusals come before the count, so a rejected play leaves playCount() and the
    // last-play values as they were.
    if (!std::isfinite(volumeScale) || !std::isfinite(volume)) {
        Log::write("audio: " + object().path() + " refused a volume that is not a number");
        return;
    }
    if (!std::isfinite(position.x + position.y + position.z)) {
        Log::write("audio: " + object().path() + " refused a position that is not a number");
        return;
    }
    if (!AudioDevice::clip(clipName)) {
        Log::write("audio: " + object().path() + " has no clip named '" + clipName + "'");
        return;
    }
    ++mPlayCount;
    mLastClip = clipName;
    // Each factor is clamped before the product: scale 0.5 with volume 0.8 gives 0.4, and scale 3
    // with volume 0.5 gives 0.5, not 1.
    mLastVolume = std::clamp(volumeScale, 0.0f, 1.0f) * std::clamp(volume, 0.0f, 1.0f);
    mLastPosition = position;
    // The voice id is dropped, so stop() does not cut a one-shot short and it does not follow the
    // object.
    AudioDevice::play(clipName, position, spatial, mLastVolume, minDistance, maxDistance);
    // Called even when the device had no voice to give, since the play was accepted.
    if (sOneShotListener) sOneShotListener(*this, clipName);
}

bool AudioSource::checkData(std::string& field, std::string& why) const {
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance <= 0 || maxDistance < minDistance)
        return field = "minDistance", why = "the distances must be finite, minDistance above 0 and maxDistance at least minDistance", false;
    // Set before the test, so field reads "clip" on success too; it names a fault only when the
    // result is false.
    field = "clip";
    if (!clip.empty() && !AudioDevice::clip(clip)) return why = "unknown clip '" + clip + "'", false;
    return true;
}

} // namespace sl
