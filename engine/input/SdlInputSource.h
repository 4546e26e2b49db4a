#pragma once

#include <cstdint>
#include <map>

union SDL_Event;

namespace sl {

// Translates the window's SDL events into the Input feeding calls. The window loop calls
// handle() for every event it polls, then Input::beginFrame(), then Scene::tick.
// Mouse coordinates are flipped to origin bottom left; touch fingers get small pointer ids
// (the lowest free id from 0) for as long as they are down; mouse events synthesised from
// touches and touches synthesised from the mouse are ignored, so each finger is one pointer.
class SdlInputSource {
public:
    // Returns true when the event was an input event (consumed).
    bool handle(const SDL_Event& e);
    // Window size in pixels; also passed on to Input::setScreenSize.
    void setWindowSize(int w, int h);

private:
    int fingerId(std::int64_t sdlFinger, bool create);
    int mWidth = 1280, mHeight = 720;
    std::map<std::int64_t, int> mFingers;
};

} // namespace sl
