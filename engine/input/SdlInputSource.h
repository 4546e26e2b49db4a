#pragma once

#include <cstdint>
#include <map>

union SDL_Event;

namespace sl {

// Translates the window's SDL events into the Input feeding calls. The window loop calls
// handle() for every event it polls, then Input::beginFrame(dt), then Scene::tick.
// Mouse coordinates are flipped to origin bottom left; touch fingers get small pointer ids
// (the lowest free id from 0) for as long as they are down; mouse events synthesised from
// touches and touches synthesised from the mouse are ignored, so each finger is one pointer.
// Keys are read by position (scancode). Game controllers are opened as they are plugged in
// (the window initialises SDL's game controller subsystem) and closed when pulled out; a
// joystick without a controller mapping is ignored with a log line. The pad's Start button is
// the back key (Escape).
class SdlInputSource {
public:
    // Returns true when the event was an input event (consumed).
    bool handle(const SDL_Event& e);
    // Window size in pixels; also passed on to Input::setScreenSize.
    void setWindowSize(int w, int h);
    // Once per frame after the game ran: plays rumble the game asked for.
    void update();
    // While captured (the window holds the mouse for looking), mouse buttons only set the
    // button states (read through InputActions as Fire and Aim) and make no pointer -1 events,
    // so a shot never clicks the HUD; mouse motion is left to the window's look pointer.
    void setMouseCaptured(bool captured);

    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

private:
    int fingerId(std::int64_t sdlFinger, bool create);
    void openController(int deviceIndex);
    void closeController(int instanceId);
    std::map<int, void*> mControllers;
    bool mCaptured = false;  // joystick instance id -> SDL_GameController
    int mWidth = 1280, mHeight = 720;
    std::map<std::int64_t, int> mFingers;
};

} // namespace sl
