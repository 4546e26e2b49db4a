#include "app/WindowApp.h"

#include "app/CrashReport.h"
#include "app/HudPhysicalScale.h"
#include "app/Inspector.h"
#include "app/LogFile.h"
#include "app/PlayRecorder.h"
#include "app/PlayStart.h"
#include "engine/ads/Advertisement.h"
#include "engine/assets/Application.h"
#include "engine/assets/DisplaySettings.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/QualitySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/SdlInputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/AppPaths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/GameComponents.h"
#include "game/ads/HouseAdClient.h"
#include "game/player/FixedTouchField.h"
#include "game/player/Myplayer.h"
#include "game/player/FlyingCamera.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <exception>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

bool loadFirstLevel(const WindowOptions& o) {
    if (!o.levelFile.empty()) return sl::SceneManager::loadSceneFile(o.levelFile);
    if (!o.level.empty()) return sl::SceneManager::loadScene(o.level);
    // A plain start opens the main menu (build index 0).
    return sl::SceneManager::loadScene(0);
}

// F2: a free camera for looking round the level, drawn over the game's own view from where the
// main camera is; F2 again takes it away.
void toggleFlyingCamera() {
    sl::Scene* scene = sl::SceneManager::currentScene();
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

// A windowed run, suspended between frames (see playWindowed).
struct FrameLoop {
    struct promise_type {
        int exitCode = 0;
        FrameLoop get_return_object() { return FrameLoop{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int code) { exitCode = code; }
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

// The whole windowed run as a coroutine that suspends at the end of every frame: the desktop
// resumes it at once in a loop; the browser resumes it once per animation frame, since a page
// must hand control back to the browser between frames. Its locals live in the coroutine's
// frame, so they last across frames either way.
FrameLoop playWindowed(const WindowOptions o) {
    // A log file per run and a crash report on a fatal signal, in the state folder.
    const std::string state = sl::AppPaths::stateDir();
    LogFile logFile;
    if (!state.empty()) {
        logFile.open(state + "/logs");
#ifndef __EMSCRIPTEN__
        CrashReport::install(state);
#endif
    }
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    sl::Advertisement::setClient(std::make_unique<game::HouseAdClient>(game::AdSettings::build()));

    // A level that does not exist is a mistake on the command line, found before any window.
    std::string levelFileName;
    if (!o.level.empty() && !sl::SceneManager::buildList().fileFor(o.level, levelFileName)) {
        std::fprintf(stderr, "strikeline: unknown level '%s'\n", o.level.c_str());
        co_return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "strikeline: no window system: %s\n", SDL_GetError());
        co_return 1;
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
        co_return 1;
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
    SDL_Window* window = SDL_CreateWindow("Strikeline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, o.width), std::max(1, o.height), flags);
    if (!window) {
        std::fprintf(stderr, "strikeline: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        co_return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::fprintf(stderr, "strikeline: no OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        co_return 1;
    }
    const bool capture = o.frames > 0;
    SDL_GL_SetSwapInterval(capture ? 0 : 1);

    int exitCode = 0;
    {
        // Every level of this window is built in this runtime; it goes after the last of them.
        sl::Runtime runtime;
        sl::SceneManager::setRuntime(&runtime);
        sl::Renderer renderer;
        if (!renderer.init()) {
            std::fprintf(stderr, "strikeline: the renderer could not start (see the log above)\n");
            exitCode = 1;
        }
        Inspector inspector;
        inspector.init(window, gl);
        // STRIKELINE_INSPECTOR=1 starts with the inspector shown (debugging, screenshots of it).
        if (const char* v = std::getenv("STRIKELINE_INSPECTOR"); v && std::string(v) == "1") inspector.toggle();
        sl::AudioDevice::open(o.sound);

        const bool recording = !o.recordPath.empty();
        // A recorded play starts as a headless run does, so that its replay starts the same:
        // the default settings in memory, seed 0, a fresh clock, input and house ad client.
        if (recording) {
            app::PlayStart::reset(runtime, 0, ":memory:");
            SDL_SetWindowResizable(window, SDL_FALSE);
        } else if (o.prefsPath == ":memory:") {
            sl::Preferences::openInMemory();
        } else if (!o.prefsPath.empty()) {
            sl::Preferences::open(o.prefsPath);
        } else {
            sl::Preferences::openDefault();
        }

        sl::SdlInputSource input;
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        input.setWindowSize(w, h);
        runtime.time().reset();
        sl::Application::clearQuit();
        if (exitCode == 0 && !loadFirstLevel(o)) {
            std::fprintf(stderr, "strikeline: cannot load level: %s\n", sl::SceneManager::lastError().text().c_str());
            exitCode = 2;
        }
        std::unique_ptr<app::PlayRecorder> recorder;
        const std::string recordedLevel = sl::SceneManager::currentName();
        const int recordW = w, recordH = h;
        bool sizeWarned = false, progressWarned = false;
        if (recording && exitCode == 0) {
            app::PlayRecorder::Settings rs;
            rs.width = w;
            rs.height = h;
            recorder = std::make_unique<app::PlayRecorder>(rs);
            recorder->start();
            sl::Log::write("record: recording the play of " + recordedLevel + " into " + o.recordPath);
        }
        // Writes the recording once, when the game leaves the level or the window closes.
        auto finishRecording = [&] {
            if (!recorder || !recorder->recording()) return;
            recorder->stop();
            std::string error;
            const std::string levelArg = o.level.empty() ? "--level-file " + o.levelFile : "--level " + o.level;
            if (!recorder->write(o.recordPath, error)) {
                std::fprintf(stderr, "strikeline: the recording was not saved: %s\n", error.c_str());
                sl::Log::write("record: the recording was not saved: " + error);
                exitCode = 1;
                return;
            }
            sl::Log::write("record: " + std::to_string(recorder->frames()) + " frames written to " + o.recordPath);
            std::fprintf(stderr, "strikeline: recorded %ld frames to %s; replay: strikeline run --headless %s --script %s\n",
                         recorder->frames(), o.recordPath.c_str(), levelArg.c_str(), o.recordPath.c_str());
        };

        // Gamepads are optional: without the subsystem the game plays on without them.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            sl::Log::write(std::string("input: no gamepad support: ") + SDL_GetError());
        // A store that is not kept (--prefs :memory:, a recording) keeps the bindings in memory too.
        if (recording || o.prefsPath == ":memory:") sl::InputActions::openInMemory();
        else sl::InputActions::open(sl::InputActions::defaultPath());
        sl::DisplaySettings::load();
        int appliedRevision = -1;

#ifdef __EMSCRIPTEN__
        // On a touch screen the fingers look; the desktop's captured mouse (pointer lock in a
        // browser) is for a page played with a mouse.
        const bool mouseLook = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 0 : 1; }) != 0;
#else
        const bool mouseLook = true;
#endif
        bool running = exitCode == 0;
        bool lookHeld = false;
        bool captured = false;
        bool skipMotion = false;
        sl::Scene* lastScene = nullptr;
        glm::vec2 lookPos(0.0f);
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = double(SDL_GetPerformanceFrequency());
        // The average leaves out the first frames (shader compilation, first uploads).
        constexpr long kWarmup = 10;
        double workSum = 0;
        long frames = 0, measured = 0;
        float frameMs = 0;
        while (running) {
            bool screenshot = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (inspector.handleEvent(e)) continue;
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    if (e.key.keysym.sym == SDLK_F1) inspector.toggle();
                    if (e.key.keysym.sym == SDLK_F12) screenshot = true;
                    // The free camera is an object of the level's own, which a replay of the
                    // recording would not have: it stays off while recording.
                    if (e.key.keysym.sym == SDLK_F2 && recorder && recorder->recording())
                        sl::Log::write("record: the free camera (F2) is off while recording");
                    else if (e.key.keysym.sym == SDLK_F2) toggleFlyingCamera();
                }
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && captured) {
                    // Leaving the window in the middle of play pauses, as the back key does.
                    sl::Input::setKey(sl::Key::Escape, true);
                    sl::Input::setKey(sl::Key::Escape, false);
                }
                if (captured && e.type == SDL_MOUSEMOTION) {
                    if (skipMotion) continue;
                    lookPos += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel));
                    sl::Input::pointerMove(kLookPointer, lookPos);
                    continue;
                }
                if (captured) {
                    // The mouse belongs to the look pointer and the Fire/Aim actions.
                } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT && !lookHeld) {
                    // The look area covers the right side of the screen above the fire controls.
                    lookHeld = true;
                    lookPos = lookPressPoint(w, h);
                    sl::Input::pointerDown(kLookPointer, lookPos);
                } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_RIGHT && lookHeld) {
                    lookHeld = false;
                    sl::Input::pointerUp(kLookPointer, lookPos);
                } else if (e.type == SDL_MOUSEMOTION && lookHeld) {
                    lookPos += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel));
                    sl::Input::pointerMove(kLookPointer, lookPos);
                }
                input.handle(e);
            }
            skipMotion = false;
#ifdef __EMSCRIPTEN__
            // The drawing buffer: the canvas's CSS size times the device's pixel ratio times the
            // page's resolution setting (Module.pixelRatio). The window is kept in those pixels,
            // so SDL hands mouse and touch positions over in the same pixels the frame is drawn in.
            {
                double cssW = 0, cssH = 0;
                emscripten_get_element_css_size("#canvas", &cssW, &cssH);
                const double ratio = EM_ASM_DOUBLE({ return Module.pixelRatio || window.devicePixelRatio || 1; });
                const int ww = std::max(1, int(std::lround(cssW * ratio))), wh = std::max(1, int(std::lround(cssH * ratio)));
                int cw = 0, ch = 0;
                SDL_GetWindowSize(window, &cw, &ch);
                if (cssW > 0 && cssH > 0 && (cw != ww || ch != wh)) SDL_SetWindowSize(window, ww, wh);
            }
#endif
            SDL_GL_GetDrawableSize(window, &w, &h);
            const bool minimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) || w <= 0 || h <= 0;
            const Uint64 now = SDL_GetPerformanceCounter();
            float dt = capture || recording ? 1.0f / 60.0f : float(double(now - last) / freq);
            last = now;
            dt = std::clamp(dt, 0.0f, 0.25f);

            // The stored window settings; the command line's --fullscreen and --resolution win
            // for the first application of this run.
            // A recording keeps the window (and so the HUD's layout) at the size it started with.
            if (sl::DisplaySettings::revision() != appliedRevision && recording) {
                appliedRevision = sl::DisplaySettings::revision();
            } else if (sl::DisplaySettings::revision() != appliedRevision) {
                const sl::DisplaySettings::Values& v = sl::DisplaySettings::values();
                if (!capture) SDL_GL_SetSwapInterval(v.vsync ? 1 : 0);
                if (appliedRevision >= 0 || !o.commandLineWindow) {
                    const Uint32 mode = v.windowMode == sl::DisplaySettings::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                                        : v.windowMode == sl::DisplaySettings::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                                                          : 0;
#ifndef __EMSCRIPTEN__
                    // (A page's size and full screen belong to the page.)
                    if (v.width > 0 && v.height > 0 && !capture) SDL_SetWindowSize(window, v.width, v.height);
                    if (!capture) SDL_SetWindowFullscreen(window, mode);
#else
                    (void)mode;
#endif
                }
                appliedRevision = sl::DisplaySettings::revision();
            }
            // Play captures the mouse for looking (released in menus, on pause, on panels that
            // want the pointer, in the inspector and for scripted captures).
            sl::Scene* current = sl::SceneManager::currentScene();
            if (current != lastScene) sl::Application::setCursorWanted(false), lastScene = current;
            const bool play = mouseLook && !capture && current && sl::SceneManager::currentIndex() >= 2 &&
                              runtime.time().timeScale() > 0 && !sl::Application::cursorWanted() && !inspector.visible() &&
                              (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS);
            if (play != captured) {
                captured = play;
                SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
                input.setMouseCaptured(captured);
                sl::InputActions::setMouseCaptured(captured);
                if (recorder) recorder->mouseCaptured(captured);
                if (lookHeld) sl::Input::pointerUp(kLookPointer, lookPos);
                lookHeld = captured;
                lookPos = lookPressPoint(w, h);
                if (captured) sl::Input::pointerDown(kLookPointer, lookPos);
                // Turning relative mode on warps the pointer; that jump is not a look.
                skipMotion = captured;
            }
            // The gamepad's right stick looks as a finger dragging over the look area would.
            if (const glm::vec2 look(sl::Input::getPadAxis(sl::PadAxis::RightX), sl::Input::getPadAxis(sl::PadAxis::RightY));
                look != glm::vec2(0.0f) && current && sl::SceneManager::currentIndex() >= 2) {
                if (!lookHeld) {
                    lookHeld = true;
                    lookPos = lookPressPoint(w, h);
                    sl::Input::pointerDown(kLookPointer, lookPos);
                }
                constexpr float kStickLookSpeed = 900.0f; // pixels per second at full tilt
                lookPos += look * kStickLookSpeed * dt;
                sl::Input::pointerMove(kLookPointer, lookPos);
            } else if (lookHeld && !captured && !(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT))) {
                lookHeld = false;
                sl::Input::pointerUp(kLookPointer, lookPos);
            }
            // A look pointer that wandered far is put back (a finger never leaves the screen).
            if (lookHeld && (std::abs(lookPos.x) > 20000.0f || std::abs(lookPos.y) > 20000.0f)) {
                sl::Input::pointerUp(kLookPointer, lookPos);
                lookPos = lookPressPoint(w, h);
                sl::Input::pointerDown(kLookPointer, lookPos);
            }

            // Menus, pause and panels can be worked with the arrow keys, Return and the d-pad.
            sl::UISystem::setKeyboardNavigation(!captured && !capture);

            sl::RenderSettings::setQuality(sl::QualitySettings::qualityLevel());
#ifdef __EMSCRIPTEN__
            // The HUD at a finger's size on a phone's small screen (the page's CSS size tells it).
            double cssW = 0, cssH = 0;
            emscripten_get_element_css_size("#canvas", &cssW, &cssH);
            sl::Canvas::setUserScale(sl::DisplaySettings::values().hudScale * HudPhysicalScale::forCssSize(cssW, cssH));
#endif
            sl::Input::beginFrame(dt);
            sl::Scene* scene = sl::SceneManager::currentScene();
            sl::RenderSystem* rs = scene ? &scene->system<sl::RenderSystem>() : nullptr;
            if (rs) rs->clearRendered();
            sl::RenderSystem::setActiveRenderer(minimised ? nullptr : &renderer, w, h);
            inspector.addDebugDrawing(scene, renderer);
            const Uint64 workStart = SDL_GetPerformanceCounter();
            sl::Advertisement::tick(dt);
            sl::SceneManager::tick(dt);
            if (recorder && recorder->recording()) {
                recorder->endFrame();
                // The play so far goes to disk once a second, so that a crash keeps it.
                if (recorder->frames() % 60 == 0) {
                    std::string error;
                    if (!recorder->writeProgress(o.recordPath, error) && !progressWarned) {
                        progressWarned = true;
                        sl::Log::write("record: the play so far could not be kept: " + error);
                    }
                }
                if (sl::SceneManager::currentName() != recordedLevel) finishRecording();
                else if ((w != recordW || h != recordH) && !sizeWarned) {
                    sizeWarned = true;
                    sl::Log::write("record: the window changed size to " + std::to_string(w) + "x" + std::to_string(h) +
                                   "; the replay lays the HUD out for " + std::to_string(recordW) + "x" +
                                   std::to_string(recordH) + " and may go another way");
                }
            }
            // A frame without a level (or one whose level changed inside the frame) still draws.
            if (!minimised && !(rs && sl::SceneManager::currentScene() == scene && rs->renderedThisFrame()))
                renderer.renderScene(sl::SceneManager::currentScene(), w, h);
            sl::RenderSystem::setActiveRenderer(nullptr, 0, 0);
            if (!minimised) inspector.draw(sl::SceneManager::currentScene(), frameMs);
            input.update();
            const double workMs = double(SDL_GetPerformanceCounter() - workStart) / freq * 1000.0;
            ++frames;
            if (frames > kWarmup || frames == 1) {
                if (frames == kWarmup + 1) workSum = 0, measured = 0;
                workSum += workMs;
                ++measured;
            }
            frameMs = float(workMs);

            if (screenshot && !minimised) saveScreenshot(renderer, w, h, sl::Screenshot::timedName(screenshotDirectory()));
            if (capture && frames >= o.frames) {
                if (!o.screenshotPath.empty() && !saveScreenshot(renderer, w, h, o.screenshotPath)) exitCode = 1;
                running = false;
            }
            if (!minimised) SDL_GL_SwapWindow(window);
            else SDL_Delay(16);
            if (sl::Application::quitRequested()) running = false;
            const int cap = sl::DisplaySettings::values().frameCap;
            const int game = sl::Application::targetFrameRate();
            // A recording steps 1/60 s a frame, so it plays at 60 frames a second to keep real time.
            const int fps = recording ? 60 : cap > 0 && (game <= 0 || cap < game) ? cap : game;
#ifndef __EMSCRIPTEN__
            // In the browser the animation frames pace the loop.
            if (fps > 0 && !capture) {
                const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
                const double wait = 1.0 / fps - spent;
                if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
            }
#else
            (void)fps;
#endif
            if (running) co_await std::suspend_always{};
        }
        finishRecording();
        if (measured > 0)
            std::fprintf(stderr, "strikeline: %ld frames, %.2f ms of work per frame on average%s (%s, %dx%d)\n", frames,
                         workSum / double(measured), frames > kWarmup ? " after the first 10" : "",
                         renderer.deviceName().c_str(), w, h);
        sl::SceneManager::reset();
        sl::SceneManager::setRuntime(nullptr);
        sl::AudioDevice::close();
        inspector.shutdown();
        renderer.shutdown();
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    co_return exitCode;
}

} // namespace

int runWindowed(const WindowOptions& o) {
    FrameLoop loop = playWindowed(o);
#ifdef __EMSCRIPTEN__
    if (!loop.handle.done()) {
        // The page plays on after main() returns; the loop ends when the game quits.
        emscripten_set_main_loop_arg(
            [](void* address) {
                auto h = std::coroutine_handle<FrameLoop::promise_type>::from_address(address);
                h.resume();
                if (h.done()) {
                    emscripten_cancel_main_loop();
                    h.destroy();
                }
            },
            loop.handle.address(), 0, 0);
        return 0;
    }
#else
    while (!loop.handle.done()) loop.handle.resume();
#endif
    const int code = loop.handle.promise().exitCode;
    loop.handle.destroy();
    return code;
}
