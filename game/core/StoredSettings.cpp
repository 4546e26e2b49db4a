/*
 * Reads settings by first asking the store which type a key holds, then returning a good value at
 * once or working out a replacement. Replacements share one tail that logs the old and new value
 * and writes the new one back in the expected type, so the next read takes the quick path.
 */
#include "game/core/StoredSettings.h"

#include "engine/assets/QualitySettings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace game {

namespace {

std::string show(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

} // namespace

float StoredSettings::readFloat(sl::PrefStore& store, const std::string& key, float lo, float hi, float firstValue, float whenMissing) {
    const sl::PrefStore::Type type = store.typeOf(key);
    if (type == sl::PrefStore::Type::None) return whenMissing;
    float v = 0.0f;
    std::string was;
    if (type == sl::PrefStore::Type::Float) {
        // The store gives the fallback for a value that is not finite; NaN marks that case.
        v = store.getFloat(key, std::numeric_limits<float>::quiet_NaN());
        // Tested before the range, since NaN compares false with both limits and would pass as
        // valid.
        if (!std::isfinite(v)) {
            was = show(v);
            v = firstValue;
        } else if (v < lo || v > hi) {
            was = show(v);
            v = v < lo ? lo : hi;
        } else {
            return v;
        }
    } else if (type == sl::PrefStore::Type::Int) {
        const int i = store.getInt(key);
        was = "the whole number " + std::to_string(i);
        // Even a whole number within range goes on to the log and the write: 3 becomes 3.0, stored
        // as a float from then on.
        v = float(i) < lo ? lo : (float(i) > hi ? hi : float(i));
    } else {
        was = "a text";
        v = firstValue;
    }
    sl::Log::write("stored setting \"" + key + "\" was " + was + "; using " + show(v) + " (valid " + show(lo) + ".." + show(hi) + ")");
    store.setFloat(key, v);
    return v;
}

int StoredSettings::readInt(sl::PrefStore& store, const std::string& key, int lo, int hi, int firstValue, int whenMissing, bool writeBack) {
    const sl::PrefStore::Type type = store.typeOf(key);
    if (type == sl::PrefStore::Type::None) return whenMissing;
    int v = 0;
    std::string was;
    if (type == sl::PrefStore::Type::Int) {
        v = store.getInt(key);
        if (v >= lo && v <= hi) return v;
        was = std::to_string(v);
        v = v < lo ? lo : hi;
    } else if (type == sl::PrefStore::Type::Float) {
        const float f = store.getFloat(key);
        was = "the fraction " + show(f);
        if (!std::isfinite(f)) v = firstValue;
        else v = f < float(lo) ? lo : (f > float(hi) ? hi : int(std::lround(f)));
    } else {
        was = "a text";
        v = firstValue;
    }
    sl::Log::write("stored setting \"" + key + "\" was " + was + "; using " + std::to_string(v) + " (valid " +
                   std::to_string(lo) + ".." + std::to_string(hi) + ")");
    // With writeBack off the stored value stays out of range, so each later read clamps and logs
    // it again.
    if (writeBack) store.setInt(key, v);
    return v;
}

// Levels count from 0, so the highest valid index is kLevels - 1; a stored text falls back to 1.
int StoredSettings::graphics(sl::PrefStore& store, int whenMissing) { return readInt(store, kGraphics, 0, sl::QualitySettings::kLevels - 1, 1, whenMissing); }

} // namespace game
