#pragma once

#include <string>

namespace sl {
class PrefStore;
}

namespace game {

// Reads of the stored settings and progress that the menus show. A missing key gives
// `whenMissing`: the menus pass what the control or the player already has, so that a level
// started before any menu has run (or after the store was wiped) keeps a usable look speed and
// volume instead of 0. A stored value the menus cannot show (another type, not finite, or
// outside its range) is mended: the nearest valid value (the first value when nothing is
// near) is written back and used, with one log line, so a damaged store never leaves a menu
// in a broken state and is mended once rather than at every start.
class StoredSettings {
public:
    // The preference keys of the settings and progress, named here once.
    static constexpr const char* kCoins = "Gcoin";
    static constexpr const char* kLevelsUnlocked = "levelsUnlocked";
    static constexpr const char* kFirstRun = "first";       // 1 once the main menu stored its first-run settings
    static constexpr const char* kVolume = "volume";
    static constexpr const char* kGraphics = "Graphics";
    static constexpr const char* kTpsSense = "TpsSense";    // third person
    static constexpr const char* kTpsAdsSense = "TpsAdsSense"; // third person, fire held
    static constexpr const char* kFpsSense = "FpsSense";    // first person
    static constexpr const char* kFpsAdsSense = "FpsAdsSense"; // first person, fire held
    static constexpr const char* kBrakeX = "Brakex";        // the brake pedal's stored layout
    static constexpr const char* kBrakeY = "Brakey";
    static constexpr const char* kHudStored = "first_time"; // 1 once the HUD layout defaults are stored
    // The audio mixer's exposed parameter the volume drives (not a store key).
    static constexpr const char* kMixerVolume = "volume";

    static constexpr float kMaxVolume = 1.0f;
    static constexpr float kMaxSensitivity = 4.0f;

    static float readFloat(sl::PrefStore& store, const std::string& key, float lo, float hi, float firstValue, float whenMissing = 0.0f);
    // writeBack = false only clamps what is used and leaves the store as it is (progress that a
    // longer level list may make valid again).
    static int readInt(sl::PrefStore& store, const std::string& key, int lo, int hi, int firstValue, int whenMissing = 0, bool writeBack = true);

    static float volume(sl::PrefStore& store, float whenMissing) { return readFloat(store, kVolume, 0.0f, kMaxVolume, 1.0f, whenMissing); }
    static float sensitivity(sl::PrefStore& store, const std::string& key, float whenMissing) {
        return readFloat(store, key, 0.0f, kMaxSensitivity, 1.0f, whenMissing);
    }
    // The graphics quality index, 0..the engine's highest level.
    static int graphics(sl::PrefStore& store, int whenMissing);
};

} // namespace game
