/*
 * Maps a level to its display name, or "" when out of range.
 */
#include "engine/assets/QualitySettings.h"

namespace sl {

const char* QualitySettings::name(int level) {
    static const char* const names[kLevels] = {"Low", "Medium", "High"};
    return level >= 0 && level < kLevels ? names[level] : "";
}

} // namespace sl
