/*
 * Four calls without parameters each hand their own clip name to play(), which sends it to the
 * audio source at the one shared volume.
 */
#include "game/weapons/WeaponSound.h"

#include "engine/audio/AudioSource.h"

namespace game {

void WeaponSound::describe(sl::Describer& d) {
    d.field("audioSource", audioSource);
    d.field("Firing", Firing);
    d.field("MAgDetach", MAgDetach);
    d.field("MagAttach", MagAttach);
    d.field("trigger", trigger);
    d.field("volume", volume, {0, 1});
    // The op names differ from the field names in places: AttachMag plays the clip in MagAttach,
    // and MagDetach the one in MAgDetach.
    d.op("Fire", [this] { Fire(); });
    d.op("MagDetach", [this] { MagDetach(); });
    d.op("AttachMag", [this] { AttachMag(); });
    d.op("triger", [this] { triger(); });
}

void WeaponSound::play(const std::string& clip) {
    // A gun without a source or a clip stays silent rather than logging every shot.
    if (sl::AudioSource* s = audioSource.get(); s && !clip.empty()) s->playOneShot(clip, volume);
}

void WeaponSound::Fire() { play(Firing); }
void WeaponSound::MagDetach() { play(MAgDetach); }
void WeaponSound::AttachMag() { play(MagAttach); }
void WeaponSound::triger() { play(trigger); }

} // namespace game
