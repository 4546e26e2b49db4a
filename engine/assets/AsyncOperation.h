#pragma once

#include <string>

namespace sl {

// An asynchronous level load, advanced by SceneManager after each frame. progress() rises from 0
// and stops at 0.9 while the level waits for activation; with allowSceneActivation the level
// replaces the current one after the frame in which it became ready, then isDone() is true and
// progress() 1. A load that fails is done too, with failed() and error() set and the old level
// still playing.
class AsyncOperation {
public:
    // Read by the scene manager when the level is ready; false holds it at 0.9.
    bool allowSceneActivation = true;

    float progress() const { return mProgress; }
    bool isDone() const { return mDone; }
    bool failed() const { return mFailed; }
    const std::string& error() const { return mError; }
    // The level being loaded.
    const std::string& sceneName() const { return mSceneName; }

    // Scene manager use.
    void setProgress(float p) { mProgress = p; }
    void complete() {
        mProgress = 1.0f;
        mDone = true;
    }
    void fail(const std::string& why) {
        mDone = true;
        mFailed = true;
        mError = why;
    }
    void setSceneName(const std::string& n) { mSceneName = n; }

private:
    float mProgress = 0;
    bool mDone = false;
    bool mFailed = false;
    std::string mError;
    std::string mSceneName;
};

} // namespace sl
