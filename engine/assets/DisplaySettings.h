#pragma once

namespace sl {

class PrefStore;
class Runtime;

// The desktop player's picture and feel settings, kept in the preference store and applied
// where they act: invert vertical look (read by the look fields), field of view (the camera
// brain), HUD scale (user-scaled canvases), and for the window: frame cap, vsync, window mode
// and resolution (the window loop applies them when revision() changes).
//
// Preference keys: "InvertLook" (int 0/1), "FieldOfView" (float, degrees 50..110, first 60),
// "HudScale" (float 0.5..2, first 1), "FrameCap" (int, 0 = none or 30..240), "Vsync" (int 0/1,
// first 1), "WindowMode" (int: 0 windowed, 1 fullscreen, 2 borderless), "ResolutionW" and
// "ResolutionH" (int, window size in pixels, 0 = as the window started). A stored value out of
// range or of the wrong kind is clamped to the nearest valid one, with one log line, and
// written back so that it is mended once. One per runtime (Runtime::display()), over its store.
class DisplaySettings {
public:
    explicit DisplaySettings(Runtime& runtime) : mRuntime(runtime) {}
    DisplaySettings(const DisplaySettings&) = delete;
    DisplaySettings& operator=(const DisplaySettings&) = delete;

    enum WindowMode : int { Windowed = 0, Fullscreen = 1, Borderless = 2 };
    struct Values {
        bool invertLook = false;
        float fieldOfView = 60.0f;
        float hudScale = 1.0f;
        int frameCap = 0;
        bool vsync = true;
        int windowMode = Windowed;
        int width = 0, height = 0;
    };

    // Reads every key (writing nothing for missing ones) and applies the values.
    void load();
    const Values& values() const { return mValues; }
    // Stores and applies one value (clamped as on load).
    void setInvertLook(bool on);
    void setFieldOfView(float degrees);
    void setHudScale(float scale);
    void setFrameCap(int fps);
    void setVsync(bool on);
    void setWindowMode(int mode);
    void setResolution(int width, int height);
    // Bumped by every change, so that the window loop can re-apply what belongs to it.
    int revision() const { return mRevision; }

private:
    void apply();
    PrefStore& store() const;
    float readFloat(const char* key, float lo, float hi, float first);
    int readInt(const char* key, int lo, int hi, int first, int (*mend)(int) = nullptr);

    Runtime& mRuntime;
    Values mValues;
    int mRevision = 0;
};

} // namespace sl
