#include "engine/assets/DisplaySettings.h"

#include "engine/camera/CameraBrain.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sl {

namespace {

DisplaySettings::Values gValues;
int gRevision = 0;

int clampFrameCap(int fps) { return fps <= 0 ? 0 : std::clamp(fps, 30, 240); }

void apply() {
    CameraBrain::setPlayerFieldOfView(gValues.fieldOfView);
    Canvas::setUserScale(gValues.hudScale);
    ++gRevision;
}

// A stored float, clamped (and written back, with a log line) when it is unusable.
float readFloat(const char* key, float lo, float hi, float first) {
    if (!Preferences::hasKey(key)) return first;
    const float v = Preferences::getFloat(key, first);
    float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : first;
    if (fixed != v) {
        Log::write(std::string("settings: stored ") + key + " " + std::to_string(v) + " is out of range; using " +
                   std::to_string(fixed));
        Preferences::setFloat(key, fixed);
    }
    return fixed;
}

int readInt(const char* key, int lo, int hi, int first, int (*mend)(int) = nullptr) {
    if (!Preferences::hasKey(key)) return first;
    const int v = Preferences::getInt(key, first);
    const int fixed = mend ? mend(v) : std::clamp(v, lo, hi);
    if (fixed != v) {
        Log::write(std::string("settings: stored ") + key + " " + std::to_string(v) + " is out of range; using " +
                   std::to_string(fixed));
        Preferences::setInt(key, fixed);
    }
    return fixed;
}

int clampSize(int v) { return v <= 0 ? 0 : std::clamp(v, 320, 16384); }

} // namespace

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
    gValues = v;
    apply();
}

const DisplaySettings::Values& DisplaySettings::values() { return gValues; }
int DisplaySettings::revision() { return gRevision; }

void DisplaySettings::setInvertLook(bool on) {
    gValues.invertLook = on;
    Preferences::setInt("InvertLook", on ? 1 : 0);
    apply();
}

void DisplaySettings::setFieldOfView(float degrees) {
    gValues.fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 50.0f, 110.0f) : 60.0f;
    Preferences::setFloat("FieldOfView", gValues.fieldOfView);
    apply();
}

void DisplaySettings::setHudScale(float scale) {
    gValues.hudScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
    Preferences::setFloat("HudScale", gValues.hudScale);
    apply();
}

void DisplaySettings::setFrameCap(int fps) {
    gValues.frameCap = clampFrameCap(fps);
    Preferences::setInt("FrameCap", gValues.frameCap);
    apply();
}

void DisplaySettings::setVsync(bool on) {
    gValues.vsync = on;
    Preferences::setInt("Vsync", on ? 1 : 0);
    apply();
}

void DisplaySettings::setWindowMode(int mode) {
    gValues.windowMode = std::clamp(mode, 0, 2);
    Preferences::setInt("WindowMode", gValues.windowMode);
    apply();
}

void DisplaySettings::setResolution(int width, int height) {
    gValues.width = clampSize(width);
    gValues.height = clampSize(height);
    Preferences::setInt("ResolutionW", gValues.width);
    Preferences::setInt("ResolutionH", gValues.height);
    apply();
}

} // namespace sl
