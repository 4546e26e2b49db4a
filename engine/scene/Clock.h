#pragma once

namespace sl {

// The game clock, one per runtime (scene().time()). Values are seconds. The scene advances it
// once per frame; systems and behaviours read it through their scene.
class Clock {
public:
    // Scaled time since the level started, including the current frame.
    float time() const { return mTime; }
    // Scaled frame time: min(real frame time, maximumDeltaTime) * timeScale. Inside a physics-step
    // hook it is the fixed step instead.
    float deltaTime() const { return mInFixed ? mFixedDeltaTime * mTimeScale : mDeltaTime; }
    float unscaledDeltaTime() const { return mUnscaledDeltaTime; }
    float unscaledTime() const { return mUnscaledTime; }
    float timeScale() const { return mTimeScale; }
    // 0 freezes scaled time, routines, delayed calls and fixed steps; negative values read as 0.
    void setTimeScale(float s) { mTimeScale = s > 0.0f ? s : 0.0f; }
    float fixedDeltaTime() const { return mFixedDeltaTime; }
    void setFixedDeltaTime(float s) { mFixedDeltaTime = s > 0.0001f ? s : 0.0001f; }
    float maximumDeltaTime() const { return mMaximumDeltaTime; }
    void setMaximumDeltaTime(float s) { mMaximumDeltaTime = s > 0.0f ? s : 0.0f; }
    float fixedTime() const { return mFixedTime; }
    long frameCount() const { return mFrameCount; }
    bool inFixedStep() const { return mInFixed; }

    // Engine use: reset at level start (the time scale and the step lengths are kept), advance
    // once per frame, fixed-step bracket.
    void reset();
    void beginFrame(float realDeltaSeconds);
    void beginFixedStep();
    void endFixedStep();

private:
    float mTime = 0, mDeltaTime = 0, mUnscaledDeltaTime = 0, mUnscaledTime = 0;
    float mTimeScale = 1, mFixedDeltaTime = 0.02f, mMaximumDeltaTime = 1.0f / 3.0f;
    float mFixedTime = 0;
    long mFrameCount = 0;
    bool mInFixed = false;
};

} // namespace sl
