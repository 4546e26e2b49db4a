/*
 * Maps a difficulty level to its scales and its shown name, and passes it to and from the
 * preference store.
 */
#include "game/ai/Difficulty.h"

#include "game/core/StoredSettings.h"

#include "engine/prefs/PrefStore.h"

#include <algorithm>

namespace game {

Difficulty::Scale Difficulty::scaleOf(int level) {
    switch (level) {
    case Easy:
        return {0.6f, 1.4f, 1.6f};
    case Hard:
        return {1.4f, 0.7f, 0.6f};
    default:
        // Normal and unknown levels get Scale's own defaults, all 1. A gun of damage 20 thus deals
        // 20 here, 12 on Easy and 28 on Hard.
        return {};
    }
}

int Difficulty::stored(sl::PrefStore& store) {
    return StoredSettings::readInt(store, kKey, Easy, Hard, Normal, Normal);
}

void Difficulty::store(sl::PrefStore& store, int level) {
    store.setInt(kKey, std::clamp(level, Easy, Hard));
}

const char* Difficulty::nameOf(int level) {
    switch (level) {
    case Easy:
        return "EASY";
    case Hard:
        return "HARD";
    default:
        return "NORMAL";
    }
}

} // namespace game
