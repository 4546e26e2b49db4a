#pragma once

namespace sl {

// The game clock. Values are seconds. The scene advances it once per frame; everything reads it.
class Time {
public:
    // Scaled time since the level started, including the current frame.
    static float time() { return sTime; }
    // Scaled frame time: min(real frame time, maximumDeltaTime) * timeScale. Inside a physics-step
    // hook it is the fixed step instead.
    static float deltaTime() { return sInFixed ? sFixedDeltaTime * sTimeScale : sDeltaTime; }
    static float unscaledDeltaTime() { return sUnscaledDeltaTime; }
    static float unscaledTime() { return sUnscaledTime; }
    static float timeScale() { return sTimeScale; }
    // 0 freezes scaled time, routines, delayed calls and fixed steps; negative values read as 0.
    static void setTimeScale(float s) { sTimeScale = s > 0.0f ? s : 0.0f; }
    static float fixedDeltaTime() { return sFixedDeltaTime; }
    static void setFixedDeltaTime(float s) { sFixedDeltaTime = s > 0.0001f ? s : 0.0001f; }
    static float maximumDeltaTime() { return sMaximumDeltaTime; }
    static void setMaximumDeltaTime(float s) { sMaximumDeltaTime = s > 0.0f ? s : 0.0f; }
    static float fixedTime() { return sFixedTime; }
    static long frameCount() { return sFrameCount; }
    static bool inFixedStep() { return sInFixed; }

    // Engine use: reset at level start, advance once per frame, fixed-step bracket.
    static void reset();
    static void beginFrame(float realDeltaSeconds);
    static void beginFixedStep();
    static void endFixedStep();

private:
    static inline float sTime = 0, sDeltaTime = 0, sUnscaledDeltaTime = 0, sUnscaledTime = 0;
    static inline float sTimeScale = 1, sFixedDeltaTime = 0.02f, sMaximumDeltaTime = 1.0f / 3.0f;
    static inline float sFixedTime = 0;
    static inline long sFrameCount = 0;
    static inline bool sInFixed = false;
};

} // namespace sl
