#include "app/WindowSession.h"

#include "app/CrashReport.h"
#include "app/GameFrame.h"
#include "app/HudPhysicalScale.h"
#include "app/PlayStart.h"
#include "engine/ads/Advertisement.h"
#include "engine/scene/Application.h"
#include "engine/assets/DisplaySettings.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/QualitySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/AppPaths.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameComponents.h"
#include "game/ads/HouseAdClient.h"
#include "game/player/FixedTouchField.h"
#include "game/player/FlyingCamera.h"
#include "game/player/Myplayer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
namespace app {
// The page's calls into the game read the levels of this session (web/WebBridge.cpp).
void attachWebBridge(sl::SceneManager* scenes);
} // namespace app
using app::attachWebBridge;
#endif

namespace {

// The touch the desktop drags over the look area (held right button, captured mouse, right
// stick). The look field reads a touch by its id as an index into the current touches, so the
// desktop's one synthetic touch must be touch 0.
constexpr int kLookPointer = 0;

// Why no window system answered, as the environment tells it: a display named but not there
// (a stale DISPLAY in a shell, an X server that has gone) is another fault than none named.
std::string noDisplayReason() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = x && *x, hasWayland = wayland && *wayland;
    if (!hasX && !hasWayland) return "DISPLAY and WAYLAND_DISPLAY are not set";
    std::string why;
    if (hasWayland) why = std::string("no Wayland compositor answers on WAYLAND_DISPLAY=") + wayland;
    if (hasX) why += std::string(why.empty() ? "" : ", and ") + "no X server answers on DISPLAY=" + x;
    return why;
}

// F12 screenshots go to the pictures folder; with no usable folder at all, next to the game.
std::string screenshotDirectory() {
    std::string dir = sl::AppPaths::picturesDir();
    if (dir.empty()) dir = "strikeline-screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

bool loadFirstLevel(sl::SceneManager& scenes, const WindowOptions& o) {
    if (!o.levelFile.empty()) return scenes.loadSceneFile(o.levelFile);
    if (!o.level.empty()) return scenes.loadScene(o.level);
    // A plain start opens the main menu (build index 0).
    return scenes.loadScene(0);
}

// F2: a free camera for looking round the level, drawn over the game's own view from where the
// main camera is; F2 again takes it away.
void toggleFlyingCamera(sl::Scene* scene) {
    if (!scene) return;
    if (sl::SceneObject* fly = scene->find("/FlyingCameraView")) {
        scene->destroy(*fly);
        return;
    }
    sl::SceneObject& fly = scene->createObject("FlyingCameraView");
    if (sl::Camera* main = sl::Camera::main(*scene)) {
        fly.transform().setPositionAndRotation(main->transform().position(), main->transform().rotation());
        fly.addComponent<sl::Camera>().fieldOfView = main->fieldOfView;
    } else {
        fly.addComponent<sl::Camera>();
    }
    fly.getComponent<sl::Camera>()->depth = 100;
    auto& cam = fly.addComponent<game::FlyingCamera>();
    cam.movementSpeed = 8;  // metres per second
    cam.lookSpeed = 600;    // the mouse axis is 0.1 per pixel, per frame
}

// Where the desktop's look pointer presses: the middle of the player's look field, so that it
// lands there wherever the HUD layout put the field (the right side of the screen without one).
glm::vec2 lookPressPoint(int w, int h) {
    if (game::Myplayer* p = game::Myplayer::Instance)
        if (game::FixedTouchField* f = p->touchField.get())
            if (sl::RectTransform* rt = f->getComponent<sl::RectTransform>()) {
                const glm::vec4 r = rt->screenRect();
                if (r.z > 0 && r.w > 0) return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
            }
    return glm::vec2(float(w) * 0.72f, float(h) * 0.6f);
}

bool saveScreenshot(sl::Renderer& r, int w, int h, const std::string& path) {
    std::vector<std::uint8_t> px;
    if (!r.readPixels(w, h, px) || !sl::Screenshot::savePng(path, w, h, px)) return false;
    sl::Log::write("screenshot saved: " + path);
    return true;
}

} // namespace

WindowSession::WindowSession(const WindowOptions& options) : mOptions(options) {}

WindowSession::~WindowSession() {
    if (mSdl) finish();
}

int WindowSession::open() {
    const WindowOptions& o = mOptions;
    // A log file per run and a crash report on a fatal signal, in the state folder.
    const std::string state = sl::AppPaths::stateDir();
    if (!state.empty()) {
        mLogFile.open(state + "/logs");
#ifndef __EMSCRIPTEN__
        CrashReport::install(state);
#endif
    }
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();

    // A level that does not exist is a mistake on the command line, found before any window.
    std::string levelFileName, buildError;
    sl::BuildList builds;
    if (!builds.load(buildError)) sl::Log::write("scene: " + buildError);
    if (!o.level.empty() && !builds.fileFor(o.level, levelFileName)) {
        std::fprintf(stderr, "strikeline: unknown level '%s'\n", o.level.c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "strikeline: no window system: %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to drawing into memory: a game nobody can see. That is
    // only wanted when asked for (SDL_VIDEODRIVER=offscreen, as the tests and screenshots do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        std::fprintf(stderr, "strikeline: no display to open a window on (%s);\n"
                             "  to play without a window: strikeline run --headless --level sandbox --seconds 5\n",
                     noDisplayReason().c_str());
        SDL_Quit();
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0. The page sizes the canvas (CSS) and SDL gives it the device's
    // pixels behind that (scaled by the page's resolution setting).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; the frame loop sizes the window (its drawing buffer) to match.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#endif
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    mWindow = SDL_CreateWindow("Strikeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags);
    if (!mWindow) {
        std::fprintf(stderr, "strikeline: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    mGl = SDL_GL_CreateContext(mWindow);
    if (!mGl) {
        std::fprintf(stderr, "strikeline: no OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
        return 1;
    }
    mSdl = true;
    mCapture = o.frames > 0;
    SDL_GL_SetSwapInterval(mCapture ? 0 : 1);
    return -1;
}

int WindowSession::start() {
    const WindowOptions& o = mOptions;
    mPlay = std::make_unique<Playing>();
    Playing& p = *mPlay;
    sl::EngineServices::provide(p.runtime);
#ifdef __EMSCRIPTEN__
    attachWebBridge(&p.runtime.scenes());
#endif
    p.runtime.ads().setClient(std::make_unique<game::HouseAdClient>(p.runtime, game::AdSettings::build()));
    if (!p.renderer.init()) {
        std::fprintf(stderr, "strikeline: the renderer could not start (see the log above)\n");
        mExitCode = 1;
    }
    p.inspector.init(mWindow, mGl);
    // STRIKELINE_INSPECTOR=1 starts with the inspector shown (debugging, screenshots of it).
    if (const char* v = std::getenv("STRIKELINE_INSPECTOR"); v && std::string(v) == "1") p.inspector.toggle();
    sl::AudioDevice::open(o.sound);

    mRecording = !o.recordPath.empty();
    openStores();

    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    p.input.setWindowSize(mWidth, mHeight);
    p.runtime.time().reset();
    mPlay->runtime.application().clearQuit();
    if (mExitCode == 0 && !loadFirstLevel(p.runtime.scenes(), o)) {
        std::fprintf(stderr, "strikeline: cannot load level: %s\n", mPlay->runtime.scenes().lastError().text().c_str());
        mExitCode = 2;
    }
    startRecording();

    // Gamepads are optional: without the subsystem the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        sl::Log::write(std::string("input: no gamepad support: ") + SDL_GetError());
    // A store that is not kept (--prefs :memory:, a recording) keeps the bindings in memory too.
    if (mRecording || o.prefsPath == ":memory:") p.runtime.actions().openInMemory();
    else p.runtime.actions().open(sl::InputActions::defaultPath(), p.runtime.prefs());
    p.runtime.display().load();
    mAppliedRevision = -1;

#ifdef __EMSCRIPTEN__
    // On a touch screen the fingers look; the desktop's captured mouse (pointer lock in a
    // browser) is for a page played with a mouse.
    mMouseLook = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 0 : 1; }) != 0;
#else
    mMouseLook = true;
#endif
    mRunning = mExitCode == 0;
    mLast = SDL_GetPerformanceCounter();
    mFreq = double(SDL_GetPerformanceFrequency());
    return mExitCode;
}

void WindowSession::openStores() {
    const WindowOptions& o = mOptions;
    // A recorded play starts as a headless run does, so that its replay starts the same:
    // the default settings in memory, seed 0, a fresh clock, input and house ad client.
    if (mRecording) {
        app::PlayStart::reset(mPlay->runtime, 0, ":memory:");
        SDL_SetWindowResizable(mWindow, SDL_FALSE);
    } else if (o.prefsPath == ":memory:") {
        mPlay->runtime.prefs().openInMemory();
    } else if (!o.prefsPath.empty()) {
        mPlay->runtime.prefs().open(o.prefsPath);
    } else {
        mPlay->runtime.prefs().open(sl::PrefStore::defaultPath());
    }
}

void WindowSession::startRecording() {
    mRecordedLevel = mPlay->runtime.scenes().currentName();
    mRecordW = mWidth;
    mRecordH = mHeight;
    if (!mRecording || mExitCode != 0) return;
    app::PlayRecorder::Settings rs;
    rs.width = mWidth;
    rs.height = mHeight;
    mPlay->recorder = std::make_unique<app::PlayRecorder>(rs);
    mPlay->recorder->start();
    sl::Log::write("record: recording the play of " + mRecordedLevel + " into " + mOptions.recordPath);
}

// Writes the recording once, when the game leaves the level or the window closes.
void WindowSession::finishRecording() {
    app::PlayRecorder* recorder = mPlay ? mPlay->recorder.get() : nullptr;
    if (!recorder || !recorder->recording()) return;
    const WindowOptions& o = mOptions;
    recorder->stop();
    std::string error;
    const std::string levelArg = o.level.empty() ? "--level-file " + o.levelFile : "--level " + o.level;
    if (!recorder->write(o.recordPath, error)) {
        std::fprintf(stderr, "strikeline: the recording was not saved: %s\n", error.c_str());
        sl::Log::write("record: the recording was not saved: " + error);
        mExitCode = 1;
        return;
    }
    sl::Log::write("record: " + std::to_string(recorder->frames()) + " frames written to " + o.recordPath);
    std::fprintf(stderr, "strikeline: recorded %ld frames to %s; replay: strikeline run --headless %s --script %s\n",
                 recorder->frames(), o.recordPath.c_str(), levelArg.c_str(), o.recordPath.c_str());
}

void WindowSession::frame() {
    Playing& p = *mPlay;
    mScreenshot = false;
    pollEvents();
    fitCanvasToPage();
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    mMinimised = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) || mWidth <= 0 || mHeight <= 0;
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = mCapture || mRecording ? 1.0f / 60.0f : float(double(now - mLast) / mFreq);
    mLast = now;
    dt = std::clamp(dt, 0.0f, 0.25f);

    applyDisplaySettings();
    sl::Scene* current = mPlay->runtime.scenes().currentScene();
    captureMouseForPlay(current);
    lookWithPad(current, dt);

    // Menus, pause and panels can be worked with the arrow keys, Return and the d-pad.
    sl::UISystem::setKeyboardNavigation(!mCaptured && !mCapture);

    sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
#ifdef __EMSCRIPTEN__
    // The HUD at a finger's size on a phone's small screen (the page's CSS size tells it).
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    sl::Canvas::setUserScale(mPlay->runtime.display().values().hudScale * HudPhysicalScale::forCssSize(cssW, cssH));
#endif
    sl::Scene* scene = mPlay->runtime.scenes().currentScene();
    sl::RenderSystem* rs = scene ? &scene->system<sl::RenderSystem>() : nullptr;
    if (rs) rs->clearRendered();
    sl::RenderSystem::setActiveRenderer(mMinimised ? nullptr : &p.renderer, mWidth, mHeight);
    p.inspector.addDebugDrawing(scene, p.renderer);
    const Uint64 workStart = SDL_GetPerformanceCounter();
    app::GameFrame::step(p.runtime, dt);
    recordFrame();
    // A level loaded inside this frame has had no frame of its own yet: nothing has started, so
    // its cameras are not chosen and its HUD holds no text. The screen keeps the last picture
    // until the level's first frame (a frame without any level still draws).
    const bool freshLevel = scene && mPlay->runtime.scenes().currentScene() && mPlay->runtime.scenes().currentScene() != scene;
    const bool present = !mMinimised && !freshLevel;
    if (present && !(rs && mPlay->runtime.scenes().currentScene() == scene && rs->renderedThisFrame()))
        p.renderer.renderScene(mPlay->runtime.scenes().currentScene(), mWidth, mHeight);
    sl::RenderSystem::setActiveRenderer(nullptr, 0, 0);
    if (!mMinimised) p.inspector.draw(mPlay->runtime.scenes().currentScene(), mFrameMs);
    p.input.update();
    countWork(double(SDL_GetPerformanceCounter() - workStart) / mFreq * 1000.0);

    if (mScreenshot && present)
        saveScreenshot(p.renderer, mWidth, mHeight, sl::Screenshot::timedName(screenshotDirectory()));
    if (mCapture && mFrames >= mOptions.frames && present) {
        if (!mOptions.screenshotPath.empty() && !saveScreenshot(p.renderer, mWidth, mHeight, mOptions.screenshotPath))
            mExitCode = 1;
        mRunning = false;
    }
    if (present) SDL_GL_SwapWindow(mWindow);
    else if (mMinimised) SDL_Delay(16);
    if (mPlay->runtime.application().quitRequested()) mRunning = false;
    pace(now);
}

void WindowSession::pollEvents() {
    Playing& p = *mPlay;
    app::PlayRecorder* recorder = p.recorder.get();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) mRunning = false;
        if (p.inspector.handleEvent(e)) continue;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F1) p.inspector.toggle();
            if (e.key.keysym.sym == SDLK_F12) mScreenshot = true;
            // The free camera is an object of the level's own, which a replay of the
            // recording would not have: it stays off while recording.
            if (e.key.keysym.sym == SDLK_F2 && recorder && recorder->recording())
                sl::Log::write("record: the free camera (F2) is off while recording");
            else if (e.key.keysym.sym == SDLK_F2) toggleFlyingCamera(mPlay->runtime.scenes().currentScene());
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mCaptured) {
            // Leaving the window in the middle of play pauses, as the back key does.
            sl::Input::setKey(sl::Key::Escape, true);
            sl::Input::setKey(sl::Key::Escape, false);
        }
        if (mCaptured && e.type == SDL_MOUSEMOTION) {
            if (mSkipMotion) continue;
            mLookPos += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel));
            sl::Input::pointerMove(kLookPointer, mLookPos);
            continue;
        }
        if (mCaptured) {
            // The mouse belongs to the look pointer and the Fire/Aim actions.
        } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT && !mLookHeld) {
            // The look area covers the right side of the screen above the fire controls.
            mLookHeld = true;
            mLookPos = lookPressPoint(mWidth, mHeight);
            sl::Input::pointerDown(kLookPointer, mLookPos);
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_RIGHT && mLookHeld) {
            mLookHeld = false;
            sl::Input::pointerUp(kLookPointer, mLookPos);
        } else if (e.type == SDL_MOUSEMOTION && mLookHeld) {
            mLookPos += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel));
            sl::Input::pointerMove(kLookPointer, mLookPos);
        }
        p.input.handle(e);
    }
    mSkipMotion = false;
}

void WindowSession::fitCanvasToPage() {
#ifdef __EMSCRIPTEN__
    // The drawing buffer: the canvas's CSS size times the device's pixel ratio times the
    // page's resolution setting (Module.pixelRatio). The window is kept in those pixels,
    // so SDL hands mouse and touch positions over in the same pixels the frame is drawn in.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = EM_ASM_DOUBLE({ return Module.pixelRatio || window.devicePixelRatio || 1; });
    const int ww = std::max(1, int(std::lround(cssW * ratio))), wh = std::max(1, int(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    SDL_GetWindowSize(mWindow, &cw, &ch);
    if (cssW > 0 && cssH > 0 && (cw != ww || ch != wh)) SDL_SetWindowSize(mWindow, ww, wh);
#endif
}

// The stored window settings; the command line's --fullscreen and --resolution win for the
// first application of this run. A recording keeps the window (and so the HUD's layout) at the
// size it started with.
void WindowSession::applyDisplaySettings() {
    if (mPlay->runtime.display().revision() == mAppliedRevision) return;
    if (mRecording) {
        mAppliedRevision = mPlay->runtime.display().revision();
        return;
    }
    const sl::DisplaySettings::Values& v = mPlay->runtime.display().values();
    if (!mCapture) SDL_GL_SetSwapInterval(v.vsync ? 1 : 0);
    if (mAppliedRevision >= 0 || !mOptions.commandLineWindow) {
        const Uint32 mode = v.windowMode == sl::DisplaySettings::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                            : v.windowMode == sl::DisplaySettings::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                                              : 0;
#ifndef __EMSCRIPTEN__
        // (A page's size and full screen belong to the page.)
        if (v.width > 0 && v.height > 0 && !mCapture) SDL_SetWindowSize(mWindow, v.width, v.height);
        if (!mCapture) SDL_SetWindowFullscreen(mWindow, mode);
#else
        (void)mode;
#endif
    }
    mAppliedRevision = mPlay->runtime.display().revision();
}

void WindowSession::captureMouseForPlay(sl::Scene* current) {
    Playing& p = *mPlay;
    if (current != mLastScene) mPlay->runtime.application().setCursorWanted(false), mLastScene = current;
    const bool play = mMouseLook && !mCapture && current && mPlay->runtime.scenes().currentIndex() >= 2 &&
                      p.runtime.time().timeScale() > 0 && !mPlay->runtime.application().cursorWanted() && !p.inspector.visible() &&
                      (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS);
    if (play == mCaptured) return;
    mCaptured = play;
    SDL_SetRelativeMouseMode(mCaptured ? SDL_TRUE : SDL_FALSE);
    p.input.setMouseCaptured(mCaptured);
    p.runtime.actions().setMouseCaptured(mCaptured);
    if (p.recorder) p.recorder->mouseCaptured(mCaptured);
    if (mLookHeld) sl::Input::pointerUp(kLookPointer, mLookPos);
    mLookHeld = mCaptured;
    mLookPos = lookPressPoint(mWidth, mHeight);
    if (mCaptured) sl::Input::pointerDown(kLookPointer, mLookPos);
    // Turning relative mode on warps the pointer; that jump is not a look.
    mSkipMotion = mCaptured;
}

void WindowSession::lookWithPad(sl::Scene* current, float dt) {
    if (const glm::vec2 look(sl::Input::getPadAxis(sl::PadAxis::RightX), sl::Input::getPadAxis(sl::PadAxis::RightY));
        look != glm::vec2(0.0f) && current && mPlay->runtime.scenes().currentIndex() >= 2) {
        if (!mLookHeld) {
            mLookHeld = true;
            mLookPos = lookPressPoint(mWidth, mHeight);
            sl::Input::pointerDown(kLookPointer, mLookPos);
        }
        constexpr float kStickLookSpeed = 900.0f; // pixels per second at full tilt
        mLookPos += look * kStickLookSpeed * dt;
        sl::Input::pointerMove(kLookPointer, mLookPos);
    } else if (mLookHeld && !mCaptured && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT))) {
        mLookHeld = false;
        sl::Input::pointerUp(kLookPointer, mLookPos);
    }
    // A look pointer that wandered far is put back (a finger never leaves the screen).
    if (mLookHeld && (std::abs(mLookPos.x) > 20000.0f || std::abs(mLookPos.y) > 20000.0f)) {
        sl::Input::pointerUp(kLookPointer, mLookPos);
        mLookPos = lookPressPoint(mWidth, mHeight);
        sl::Input::pointerDown(kLookPointer, mLookPos);
    }
}

void WindowSession::recordFrame() {
    app::PlayRecorder* recorder = mPlay->recorder.get();
    if (!recorder || !recorder->recording()) return;
    recorder->endFrame(mPlay->runtime.scenes());
    // The play so far goes to disk once a second, so that a crash keeps it.
    if (recorder->frames() % 60 == 0) {
        std::string error;
        if (!recorder->writeProgress(mOptions.recordPath, error) && !mProgressWarned) {
            mProgressWarned = true;
            sl::Log::write("record: the play so far could not be kept: " + error);
        }
    }
    if (mPlay->runtime.scenes().currentName() != mRecordedLevel) finishRecording();
    else if ((mWidth != mRecordW || mHeight != mRecordH) && !mSizeWarned) {
        mSizeWarned = true;
        sl::Log::write("record: the window changed size to " + std::to_string(mWidth) + "x" + std::to_string(mHeight) +
                       "; the replay lays the HUD out for " + std::to_string(mRecordW) + "x" + std::to_string(mRecordH) +
                       " and may go another way");
    }
}

void WindowSession::countWork(double workMs) {
    ++mFrames;
    if (mFrames > kWarmup || mFrames == 1) {
        if (mFrames == kWarmup + 1) mWorkSum = 0, mMeasured = 0;
        mWorkSum += workMs;
        ++mMeasured;
    }
    mFrameMs = float(workMs);
}

void WindowSession::pace(Uint64 frameStart) {
    const int cap = mPlay->runtime.display().values().frameCap;
    const int game = mPlay->runtime.application().targetFrameRate();
    // A recording steps 1/60 s a frame, so it plays at 60 frames a second to keep real time.
    const int fps = mRecording ? 60 : cap > 0 && (game <= 0 || cap < game) ? cap : game;
#ifndef __EMSCRIPTEN__
    // In the browser the animation frames pace the loop.
    if (fps > 0 && !mCapture) {
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) / mFreq;
        const double wait = 1.0 / fps - spent;
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
    }
#else
    (void)fps;
    (void)frameStart;
#endif
}

int WindowSession::finish() {
    if (mPlay) {
        finishRecording();
        if (mMeasured > 0)
            std::fprintf(stderr, "strikeline: %ld frames, %.2f ms of work per frame on average%s (%s, %dx%d)\n", mFrames,
                         mWorkSum / double(mMeasured), mFrames > kWarmup ? " after the first 10" : "",
                         mPlay->renderer.deviceName().c_str(), mWidth, mHeight);
#ifdef __EMSCRIPTEN__
        attachWebBridge(nullptr);
#endif
        mPlay->runtime.scenes().reset();
        sl::AudioDevice::close();
        mPlay->inspector.shutdown();
        mPlay->renderer.shutdown();
        mPlay.reset();
    }
    if (mSdl) {
        SDL_GL_DeleteContext(mGl);
        SDL_DestroyWindow(mWindow);
        SDL_Quit();
        mGl = nullptr;
        mWindow = nullptr;
        mSdl = false;
    }
    return mExitCode;
}
