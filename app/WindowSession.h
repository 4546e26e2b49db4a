#pragma once

#include "app/Inspector.h"
#include "app/LogFile.h"
#include "app/PlayRecorder.h"
#include "app/WindowApp.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"

#include <SDL.h>

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace sl {
class Scene;
}

// One windowed run, in the steps runWindowed takes: open() the window system, the window and
// its OpenGL context; start() the runtime, the renderer, the inspector, sound, the stores, the
// first level and the recording; then frame() until running() is false; finish() writes the
// recording, says the average frame cost and closes everything in order. Each frame reads the
// window's events, keeps the window in step with the stored settings, captures the mouse for
// play, plays the game's frame (GameFrame), records it, draws, presents and waits for the
// frame rate.
class WindowSession {
public:
    explicit WindowSession(const WindowOptions& options);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession();

    // The log file, the crash report, the components, the ad client, SDL, the window and its
    // context. -1 when the window is open, else the process exit code (nothing left open).
    int open();
    // Everything the play needs, then the first level; the exit code so far (0: playing).
    int start();
    bool running() const { return mRunning; }
    void frame();
    // Closes everything open() and start() opened; the process exit code.
    int finish();

private:
    // What lives while the window plays; it goes before the OpenGL context does.
    struct Playing {
        // Every level of this window is built in this runtime; it goes after the last of them.
        sl::Runtime runtime;
        sl::Renderer renderer;
        Inspector inspector;
        sl::SdlInputSource input;
        std::unique_ptr<app::PlayRecorder> recorder;
    };

    void openStores();
    void startRecording();
    void finishRecording();
    // SDL's events into the input source, the look pointer and the window's own keys.
    void pollEvents();
    void fitCanvasToPage();
    void applyDisplaySettings();
    // Play captures the mouse for looking (released in menus, on pause, on panels that want the
    // pointer, in the inspector and for scripted captures).
    void captureMouseForPlay(sl::Scene* current);
    // The gamepad's right stick looks as a finger dragging over the look area would.
    void lookWithPad(sl::Scene* current, float dt);
    void recordFrame();
    void countWork(double workMs);
    void pace(Uint64 frameStart);

    const WindowOptions mOptions;
    LogFile mLogFile;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mGl = nullptr;
    bool mSdl = false;
    std::unique_ptr<Playing> mPlay;

    int mExitCode = 0;
    bool mCapture = false;    // a fixed number of frames, then exit
    bool mRecording = false;
    bool mMouseLook = true;   // the captured mouse looks (a page on a touch screen: the fingers do)
    bool mRunning = false;
    int mWidth = 0, mHeight = 0;
    bool mMinimised = false;
    int mAppliedRevision = -1;

    // The recording.
    std::string mRecordedLevel;
    int mRecordW = 0, mRecordH = 0;
    bool mSizeWarned = false, mProgressWarned = false;

    // The desktop's look pointer.
    bool mLookHeld = false;
    bool mCaptured = false;
    bool mSkipMotion = false;
    sl::Scene* mLastScene = nullptr;
    glm::vec2 mLookPos{0.0f};
    bool mScreenshot = false; // F12 this frame

    // Frame timing. The average leaves out the first frames (shader compilation, first uploads).
    static constexpr long kWarmup = 10;
    Uint64 mLast = 0;
    double mFreq = 1;
    double mWorkSum = 0;
    long mFrames = 0, mMeasured = 0;
    float mFrameMs = 0;
};
