/*
 * Holds the player's picture and feel values, mirrors them to the preference store and passes them
 * on. load reads the keys through readFloat and readInt, which mend bad stored values; the setters
 * limit numeric arguments, store them and end in apply. apply pushes field of view and HUD scale
 * out directly and raises the revision for those who poll the rest. Until load runs, mValues does
 * not reflect what is stored.
 */
#include "engine/assets/DisplaySettings.h"

#include "engine/camera/CameraBrain.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sl {

namespace {

// Zero or less means no cap; other values are forced into 30..240, so 10 becomes 30.
int clampFrameCap(int fps) { return fps <= 0 ? 0 : std::clamp(fps, 30, 240); }

// 0 stays 0, meaning no size chosen, instead of being raised to 320.
int clampSize(int v) { return v <= 0 ? 0 : std::clamp(v, 320, 16384); }

} // namespace

PrefStore& DisplaySettings::store() const { return mRuntime.prefs(); }

// Runs in full after each setter, so the revision rises even when the new value equals the old.
void DisplaySettings::apply() {
    CameraBrain::setPlayerFieldOfView(mValues.fieldOfView);
    Canvas::setUserScale(mValues.hudScale);
    ++mRevision;
}

// A stored float, clamped (and written back, with a log line) when it is unusable.
float DisplaySettings::readFloat(const char* key, float lo, float hi, float first) {
    if (!store().hasKey(key)) return first;
    const float v = store().getFloat(key, first);
    float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : first;
    // NaN differs from everything, itself included, so a stored NaN also gets here and is replaced
    // by first.
    if (fixed != v) {
        Log::write(std::string("settings: stored ") + key + " " + std::to_string(v) + " is out of range; using " +
                   std::to_string(fixed));
        store().setFloat(key, fixed);
    }
    return fixed;
}

int DisplaySettings::readInt(const char* key, int lo, int hi, int first, int (*mend)(int)) {
    if (!store().hasKey(key)) return first;
    const int v = store().getInt(key, first);
    // A mend function replaces the lo and hi clamp entirely. Frame cap and sizes need one because
    // their valid values have a gap: a plain clamp to 0..240 would accept a cap of 10.
    const int fixed = mend ? mend(v) : std::clamp(v, lo, hi);
    if (fixed != v) {
        Log::write(std::string("settings: stored ") + key + " " + std::to_string(v) + " is out of range; using " +
                   std::to_string(fixed));
        store().setInt(key, fixed);
    }
    return fixed;
}

void DisplaySettings::load() {
    Values v;
    v.invertLook = readInt("InvertLook", 0, 1, 0) != 0;
    v.fieldOfView = readFloat("FieldOfView", 50.0f, 110.0f, 60.0f);
    v.hudScale = readFloat("HudScale", 0.5f, 2.0f, 1.0f);
    v.frameCap = readInt("FrameCap", 0, 240, 0, clampFrameCap);
    v.vsync = readInt("Vsync", 0, 1, 1) != 0;
    v.windowMode = readInt("WindowMode", 0, 2, Windowed);
    v.width = readInt("ResolutionW", 0, 16384, 0, clampSize);
    v.height = readInt("ResolutionH", 0, 16384, 0, clampSize);
    // Values are gathered in v and applied once, so a load raises the revision by one, not once
    // per key.
    mValues = v;
    apply();
}

void DisplaySettings::setInvertLook(bool on) {
    mValues.invertLook = on;
    store().setInt("InvertLook", on ? 1 : 0);
    apply();
}

void DisplaySettings::setFieldOfView(float degrees) {
    // clamp cannot mend NaN, so non-finite input falls back to 60, the same default load uses.
    mValues.fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 50.0f, 110.0f) : 60.0f;
    store().setFloat("FieldOfView", mValues.fieldOfView);
    apply();
}

void DisplaySettings::setHudScale(float scale) {
    mValues.hudScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
    store().setFloat("HudScale", mValues.hudScale);
    apply();
}

void DisplaySettings::setFrameCap(int fps) {
    mValues.frameCap = clampFrameCap(fps);
    store().setInt("FrameCap", mValues.frameCap);
    apply();
}

void DisplaySettings::setVsync(bool on) {
    mValues.vsync = on;
    store().setInt("Vsync", on ? 1 : 0);
    apply();
}

void DisplaySettings::setWindowMode(int mode) {
    mValues.windowMode = std::clamp(mode, 0, 2);
    store().setInt("WindowMode", mValues.windowMode);
    apply();
}

void DisplaySettings::setResolution(int width, int height) {
    mValues.width = clampSize(width);
    mValues.height = clampSize(height);
    store().setInt("ResolutionW", mValues.width);
    store().setInt("ResolutionH", mValues.height);
    // One apply after both sizes are set, so a new revision never pairs a new width with an old
    // height.
    apply();
}

} // namespace sl
