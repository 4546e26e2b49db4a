/*
 * Turns SDL events into calls on Input. Key codes go through keyFromSdl(), the mouse reports as
 * pointer -1, and a finger reports under an id that fingerId() hands out and mFingers holds until
 * the finger lifts. Positions are computed from the stored window size, so that size has to follow
 * the real window; handle() updates it on a size change, and a start size other than the default
 * must come through setWindowSize().
 */
#include "engine/input/SdlInputSource.h"

#include "engine/input/Input.h"

#include <SDL.h>

namespace sl {

namespace {

Key keyFromSdl(SDL_Keycode k) {
    // These ranges are contiguous in both SDL and Key, so an offset is enough: SDLK_c is 2 past
    // SDLK_a and gives Key::C.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape; // the phone's back key
    case SDLK_RETURN: return Key::Return;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    default: return Key::None;
    }
}

} // namespace

void SdlInputSource::setWindowSize(int w, int h) {
    // A zero or negative size is dropped, and the previous one stays in use for scaling fingers.
    if (w <= 0 || h <= 0) return;
    mWidth = w;
    mHeight = h;
    Input::setScreenSize(w, h);
}

int SdlInputSource::fingerId(std::int64_t sdlFinger, bool create) {
    if (auto it = mFingers.find(sdlFinger); it != mFingers.end()) return it->second;
    // -2 means an unknown finger and is kept apart from -1, the mouse pointer.
    if (!create) return -2;
    int id = 0;
    // The map is ordered by SDL finger, not by id, so each raise of id restarts the scan. With ids
    // 0 and 2 in use, 0 is found taken, 1 is free and is returned.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, i] : mFingers)
            if (i == id) {
                taken = true;
                ++id;
                break;
            }
    }
    mFingers[sdlFinger] = id;
    return id;
}

bool SdlInputSource::handle(const SDL_Event& e) {
    const float h = static_cast<float>(mHeight);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Key k = keyFromSdl(e.key.keysym.sym);
        if (k != Key::None) Input::setKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        Input::pointerMove(-1, glm::vec2(float(e.motion.x), h - float(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const glm::vec2 pos(float(e.button.x), h - float(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down) Input::pointerDown(-1, pos);
            else Input::pointerUp(-1, pos);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            // The position goes first, so that Input has the place of the click when the button
            // changes.
            Input::pointerMove(-1, pos);
            Input::setMouseButton(1, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
            Input::pointerMove(-1, pos);
            Input::setMouseButton(2, down);
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
#ifdef SDL_MOUSE_TOUCHID
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
#endif
        // Finger coordinates are fractions of the window: at 1280 x 720, (0.25, 0.25) becomes
        // (320, 540).
        const glm::vec2 pos(e.tfinger.x * float(mWidth), (1.0f - e.tfinger.y) * h);
        const std::int64_t f = static_cast<std::int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            Input::pointerDown(fingerId(f, true), pos);
        } else if (e.type == SDL_FINGERMOTION) {
            const int id = fingerId(f, false);
            if (id >= 0) Input::pointerMove(id, pos);
        } else {
            const int id = fingerId(f, false);
            if (id >= 0) Input::pointerUp(id, pos);
            // Erased only after the lookup above; this frees the id for the next finger.
            mFingers.erase(f);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setWindowSize(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while the window is away would stay held.
            for (int k = 1; k < static_cast<int>(Key::Count); ++k) Input::setKey(static_cast<Key>(k), false);
        }
        return false;
    default:
        return false;
    }
}

} // namespace sl
