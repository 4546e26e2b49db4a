#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>

namespace sl {

// Plays synthesised clips (see SoundSynth for the names) from its object's position.
// Plays are counted even when there is no sound output, so tests and headless runs can check
// what would have been heard.
class AudioSource : public Component {
    SL_COMPONENT(AudioSource)
public:
    std::string clip;      // clip played by play()
    float volume = 1.0f;   // 0..1, multiplies every play's own volume
    bool spatial = true;   // positioned in 3D at the object (false: heard at the listener)
    bool playOnAwake = false;
    bool loop = false;     // play() starts `clip` looping (engines, sirens) until stop()
    float pitch = 1.0f;    // 0.25..4, for the loop (engine revs)
    // Distance attenuation of spatial plays, metres: full volume up to minDistance, then falling
    // as minDistance / distance (inverse distance), held at its value from maxDistance on.
    float minDistance = 2.0f;
    float maxDistance = 80.0f;

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    // Plays clipName once at volumeScale (0..1) x volume; several plays overlap.
    // An unknown clip or a NaN volume is refused with a log line and not counted.
    void playOneShot(const std::string& clipName, float volumeScale = 1.0f);
    // The same, heard from the world point `position` instead of the object (an impact, a
    // bullet passing); logged and counted as a play of this source.
    void playOneShotAt(const std::string& clipName, const glm::vec3& position, float volumeScale = 1.0f);
    // Plays `clip`: once, or looping when `loop` is set (a running loop is kept).
    void play();
    void stop();
    // A loop started by play() is running (always false without sound output).
    bool isPlaying() const;

    // Plays accepted so far, and the name of the last one ("" before the first).
    int playCount() const { return mPlayCount; }
    const std::string& lastClip() const { return mLastClip; }
    float lastVolume() const { return mLastVolume; }
    // World point the last one-shot was heard from (metres).
    const glm::vec3& lastPosition() const { return mLastPosition; }

    // Engine use: keeps a running loop at the object's position, volume and pitch.
    void updateLoop();

    // Called for every one-shot play that was accepted (the headless runner logs them); one
    // listener at a time, an empty function removes it.
    using OneShotListener = std::function<void(const AudioSource& source, const std::string& clip)>;
    static void setOneShotListener(OneShotListener listener) { sOneShotListener = std::move(listener); }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { stop(); }

private:
    friend class AudioSystem;
    static inline OneShotListener sOneShotListener;
    int mListSlot = -1; // in the audio system's list while enabled and active
    int mPlayCount = 0;
    std::string mLastClip;
    float mLastVolume = 0;
    glm::vec3 mLastPosition{0.0f};
    int mLoopVoice = -1;
};

} // namespace sl
