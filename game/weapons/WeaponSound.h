#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class AudioSource;
}

namespace game {

// A gun's sound player: one-shot clips for the shot, the dry trigger and the two magazine
// sounds, all on the gun's own audio source. Several may overlap.
class WeaponSound : public sl::Behaviour {
    SL_COMPONENT(WeaponSound)
public:
    sl::Handle<sl::AudioSource> audioSource;
    std::string Firing;
    std::string MAgDetach;
    std::string MagAttach;
    std::string trigger;
    float volume = 0.5f;

    void describe(sl::Describer& d) override;
    void Fire();
    void MagDetach();
    void AttachMag();
    void triger();

private:
    void play(const std::string& clip);
};

} // namespace game
