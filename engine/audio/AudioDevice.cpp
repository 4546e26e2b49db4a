/*
 * Plays synthesised clips through a fixed pool of OpenAL sources, with all state in one struct
 * that the static methods share. open() must make the context and the sources before anything is
 * heard. A play then finds or builds the clip, uploads it once as a buffer and starts it on the
 * first source that is not playing. The index of that source is the voice id, so an id names a
 * slot and not one particular sound. Clips and the master gain outlive close(), while sources and
 * buffers do not.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SoundSynth.h"
#include "engine/scene/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// Emscripten's OpenAL (over Web Audio) has no extension header and no loopback device: the
// browser always has an output, so the silent fallback is never needed there.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace sl {

namespace {

// Upper bound of the pool; open() may end up with fewer, so loops run to sourceCount instead.
constexpr int kMaxVoices = 32;
// Both the format of the loopback context and the factor that turns seconds into frames in
// update(); the two must agree or voices would end early or late.
constexpr int kLoopbackRate = 22050;

struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    // Nothing here erases a clip, so pointers handed out by clip() stay valid across close() and a
    // later open().
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    // One buffer per clip name, shared by every voice that plays it.
    std::map<std::string, ALuint> buffers;
    ALuint sources[kMaxVoices] = {};
    int sourceCount = 0;
    float master = 1.0f;
    std::vector<std::int16_t> scratch;
};

State& state() {
    static State s;
    return s;
}

// Scene axes are left-handed (+z forward); OpenAL's are right-handed with -z forward, so z flips.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// On failure the context is null again but the device stays open; closing it is the caller's job.
bool makeContext(State& s, const ALCint* attrs) {
    s.context = alcCreateContext(s.device, attrs);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        return false;
    }
    return true;
}

bool openLoopback(State& s) {
#ifdef __EMSCRIPTEN__
    (void)s;
    return false;
#else
    // Loopback is an optional extension, so its presence is tested and its functions are fetched
    // at run time.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openFn || !s.renderSamples) return false;
    s.device = openFn(nullptr);
    if (!s.device) return false;
    // A loopback device has no hardware format to fall back on, so the context must name one.
    // Stereo 16-bit matches the two int16 values per frame that update() reserves.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, kLoopbackRate, 0};
    if (!makeContext(s, attrs)) {
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    s.loopback = true;
    return true;
#endif
}

} // namespace

bool AudioDevice::open(bool enabled) {
    State& s = state();
    // A second call changes nothing and reports success, even with enabled = false.
    if (s.context) return true;
    if (!enabled) {
        Log::write("audio: sound is off; the game runs silent");
        return false;
    }
    s.device = alcOpenDevice(nullptr);
    // A device that opens but gives no context is closed and nulled, so that the next test goes on
    // to the loopback device.
    if (s.device && !makeContext(s, nullptr)) {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    if (!s.device) {
        if (openLoopback(s)) {
            Log::write("audio: no sound device; sources play on a silent output");
        } else {
            Log::write("audio: no sound device; the game runs silent");
            return false;
        }
    }
    s.sourceCount = 0;
    // Sources are made one at a time so that an implementation with a lower limit still leaves a
    // usable, smaller pool.
    for (int i = 0; i < kMaxVoices; ++i) {
        alGenSources(1, &s.sources[i]);
        if (alGetError() != AL_NO_ERROR) break;
        ++s.sourceCount;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, s.master);
    return true;
}

void AudioDevice::close() {
    State& s = state();
    if (!s.context) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (int i = 0; i < s.sourceCount; ++i) {
        alSourceStop(s.sources[i]);
        alDeleteSources(1, &s.sources[i]);
    }
    s.sourceCount = 0;
    for (auto& [name, buf] : s.buffers) alDeleteBuffers(1, &buf);
    s.buffers.clear();
    // The context is released before it is destroyed, and the device is closed only once it has no
    // context left.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
}

bool AudioDevice::isOpen() { return state().context != nullptr; }
bool AudioDevice::isSilentFallback() { return state().context && state().loopback; }

const AudioClip* AudioDevice::clip(const std::string& name) {
    State& s = state();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second.get();
    // A length of zero or less marks an unknown name; it is not cached, and no device is needed to
    // ask.
    if (SoundSynth::lengthOf(name) <= 0) return nullptr;
    auto c = std::make_unique<AudioClip>(SoundSynth::make(name));
    const AudioClip* ptr = c.get();
    s.clips.emplace(name, std::move(c));
    return ptr;
}

int AudioDevice::play(const std::string& clipName, const glm::vec3& position, bool spatial, float gain,
                      float minDistance, float maxDistance) {
    // The pitch of -1 is the mark for a one-shot, so a negative pitch given to playLoop() plays
    // once instead of looping.
    return playLoop(clipName, position, spatial, gain, -1.0f, minDistance, maxDistance);
}

// pitch < 0: a one-shot at pitch 1; otherwise a loop at that pitch.
int AudioDevice::playLoop(const std::string& clipName, const glm::vec3& position, bool spatial, float gain, float pitch,
                          float minDistance, float maxDistance) {
    State& s = state();
    if (!s.context) return -1;
    const AudioClip* c = clip(clipName);
    if (!c || c->samples.empty()) return -1;
    ALuint buffer = 0;
    if (auto it = s.buffers.find(clipName); it != s.buffers.end()) {
        buffer = it->second;
    } else {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, c->samples.data(), ALsizei(c->samples.size() * sizeof(std::int16_t)),
                     c->sampleRate);
        // A failed upload is not cached, so the next play of this clip tries again.
        if (alGetError() != AL_NO_ERROR) {
            Log::write("audio: could not upload clip '" + clipName + "'");
            alDeleteBuffers(1, &buffer);
            return -1;
        }
        s.buffers.emplace(clipName, buffer);
    }
    // Takes the first slot that is not playing. No running voice is cut off for a new one: when
    // all are busy the play is dropped with -1.
    for (int i = 0; i < s.sourceCount; ++i) {
        ALint st = 0;
        alGetSourcei(s.sources[i], AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) continue;
        const ALuint src = s.sources[i];
        // A source keeps its settings from the last sound, so gain, looping, pitch and placement
        // are all written again before it starts.
        alSourcei(src, AL_BUFFER, ALint(buffer));
        alSourcef(src, AL_GAIN, std::max(0.0f, gain));
        alSourcei(src, AL_LOOPING, pitch < 0 ? AL_FALSE : AL_TRUE);
        alSourcef(src, AL_PITCH, pitch < 0 ? 1.0f : std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.25f, 4.0f));
        if (spatial) {
            const glm::vec3 p = toAl(position);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, p.x, p.y, p.z);
            // Unusable distances are replaced, and the far limit is never below the near one. With
            // 2 and 80, a voice 8 m away has gain 2 / 8 = 0.25, and from 80 m on it stays at 2 /
            // 80 = 0.025.
            const float ref = std::isfinite(minDistance) && minDistance > 0 ? minDistance : 2.0f;
            const float far = std::isfinite(maxDistance) ? std::max(maxDistance, ref) : 80.0f;
            alSourcef(src, AL_REFERENCE_DISTANCE, ref);
            alSourcef(src, AL_MAX_DISTANCE, far);
        } else {
            // A relative source at the origin sits on the listener wherever that moves, so
            // distance does not weaken it.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
        }
        alSourcePlay(src);
        return i;
    }
    return -1;
}

bool AudioDevice::isPlaying(int voice) {
    State& s = state();
    if (!s.context || voice < 0 || voice >= s.sourceCount) return false;
    ALint st = 0;
    alGetSourcei(s.sources[voice], AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
}

void AudioDevice::setVoice(int voice, const glm::vec3& position, float gain, float pitch) {
    // One NaN or infinity makes the whole sum non-finite, so a single test covers all five values.
    if (!isPlaying(voice) || !std::isfinite(position.x + position.y + position.z + gain + pitch)) return;
    const ALuint src = state().sources[voice];
    ALint relative = AL_FALSE;
    alGetSourcei(src, AL_SOURCE_RELATIVE, &relative);
    // A voice played at the listener keeps its zero position; a world position would be read as an
    // offset from the listener.
    if (!relative) {
        const glm::vec3 p = toAl(position);
        alSource3f(src, AL_POSITION, p.x, p.y, p.z);
    }
    alSourcef(src, AL_GAIN, std::max(0.0f, gain));
    alSourcef(src, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
}

void AudioDevice::stop(int voice) {
    if (isPlaying(voice)) alSourceStop(state().sources[voice]);
}

int AudioDevice::activeVoices() {
    State& s = state();
    int n = 0;
    for (int i = 0; i < s.sourceCount; ++i) {
        ALint st = 0;
        alGetSourcei(s.sources[i], AL_SOURCE_STATE, &st);
        if (st == AL_PLAYING) ++n;
    }
    return n;
}

void AudioDevice::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    if (!state().context) return;
    if (!std::isfinite(position.x + position.y + position.z + forward.x + forward.y + forward.z)) return;
    const glm::vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // OpenAL expects the forward vector first, then up.
    const ALfloat ori[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, ori);
}

void AudioDevice::setMasterGain(float gain) {
    // Tested before the clamp, which would let a NaN through.
    if (!std::isfinite(gain)) {
        Log::write("audio: refused a master gain that is not a number");
        return;
    }
    State& s = state();
    // Stored even while closed; open() applies it to the new context.
    s.master = std::clamp(gain, 0.0f, 1.0f);
    if (s.context) alListenerf(AL_GAIN, s.master);
}

float AudioDevice::masterGain() { return state().master; }

void AudioDevice::update(float dt) {
    State& s = state();
    // A real device advances by itself; the loopback one moves only by the samples rendered here.
    if (!s.context || !s.loopback || !s.renderSamples) return;
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // At most one second is rendered per call: 0.5 s gives 11025 frames, 3 s gives 22050.
    const int frames = std::min(int(dt * float(kLoopbackRate)), kLoopbackRate);
    if (frames <= 0) return;
    s.scratch.resize(std::size_t(frames) * 2);
    s.renderSamples(s.device, s.scratch.data(), frames);
}

} // namespace sl
