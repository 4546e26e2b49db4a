#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace sl {

// Makes every sound the game uses from oscillators, filtered noise and envelopes, so that no
// sound file is needed. The output is deterministic (fixed noise seeds).
//
// Clip names: "shot", "trigger_click", "mag_out", "mag_in", "footstep_grass",
// "footstep_concrete", "footstep_wood", "footstep_water", "footstep_metal", "jump", "land",
// "water_stroke", "dive", "engine" (loop), "siren" (loop), "ui_click", "footstep_grass_b",
// "footstep_rock", "footstep_rock_b", "footstep_sand", "footstep_sand_b", "land_soft", "land_wood",
// and for the fight "shot_enemy", "shot_sniper", "impact_flesh", "impact_metal", "impact_wood",
// "impact_stone", "impact_water", "impact_glass", "impact_ground", "bullet_crack", "hurt_player",
// "hurt_enemy", "death_player", "death_enemy", "alarm_call", "hit_cone", "hit_prop", "door_open",
// "door_close", "heartbeat" (the low-health pulse).
class SoundSynth {
public:
    static const std::vector<std::string>& clipNames();
    // One clip by name at `sampleRate` (8000..96000 Hz); an empty clip for an unknown name.
    static AudioClip make(const std::string& name, int sampleRate = 22050);
    // The clip's length in seconds, or 0 for an unknown name.
    static float lengthOf(const std::string& name);
    static std::vector<AudioClip> makeAll(int sampleRate = 22050);
};

} // namespace sl
