/*
 * Translates SDL events into calls on Input's shared state: keys, mouse buttons, touch and mouse
 * pointers, and gamepads. handle() takes one event at a time, scales or flips its values to the
 * engine's conventions and passes them on; the window size it keeps is what turns SDL's y-down
 * positions into y-up ones. Fingers and controllers are remembered between events so that a later
 * move, release or unplugging finds the same entry. update() runs the other way, sending a
 * requested rumble out to the open controllers.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/input/Input.h"

#include "engine/scene/Log.h"

#include <SDL.h>

#include <string>

namespace sl {

namespace {

// Keys by position (scancode), so that bindings stay where they are on any keyboard layout:
// the key named "W" is the one in the W place of a US layout (Z on a French keyboard).
Key keyFromSdl(SDL_Scancode k) {
    if (k >= SDL_SCANCODE_A && k <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDL_SCANCODE_A));
    // SDL puts the digit 0 after 9, while Key has Alpha0 before Alpha1, so only 1 to 9 map by
    // offset and 0 has its own case below.
    if (k >= SDL_SCANCODE_1 && k <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (k - SDL_SCANCODE_1));
    if (k >= SDL_SCANCODE_F1 && k <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDL_SCANCODE_F1));
    switch (k) {
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape; // the phone's back key
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::None;
    }
}

// A Sint16 reaches -32768 but only 32767, so each side has its own divisor and both ends land
// exactly on -1 and +1.
float axisValue(Sint16 v) { return v < 0 ? float(v) / 32768.0f : float(v) / 32767.0f; }

} // namespace

void SdlInputSource::setWindowSize(int w, int h) {
    // An empty size is ignored and the last good one stays in use for converting positions.
    if (w <= 0 || h <= 0) return;
    mWidth = w;
    mHeight = h;
    Input::setScreenSize(w, h);
}

// Gives a finger the smallest pointer id not in use: with 0 and 1 down, lifting 0 lets the next
// finger be 0 again. Without `create` an unknown finger gives -2, which is distinct from the
// mouse's pointer id, -1.
int SdlInputSource::fingerId(std::int64_t sdlFinger, bool create) {
    if (auto it = mFingers.find(sdlFinger); it != mFingers.end()) return it->second;
    if (!create) return -2;
    int id = 0;
    // The map is not ordered by id, so each time `id` proves taken the scan restarts with the next
    // one. With ids stored as 1, 0 it tries 0, then 1, and settles on 2.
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
        const Key k = keyFromSdl(e.key.keysym.scancode);
        if (k != Key::None) Input::setKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events; these are dropped because the finger events
        // below already deliver them. While captured, the mouse does not move the pointer.
        if (e.motion.which == SDL_TOUCH_MOUSEID || mCaptured) return true;
        Input::pointerMove(-1, glm::vec2(float(e.motion.x), h - float(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const glm::vec2 pos(float(e.button.x), h - float(e.button.y));
        if (mCaptured) {
            // SDL numbers the middle button 2 and the right one 3; Input has right as 1 and middle
            // as 2, as in the binding names Mouse1 and Mouse2.
            const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::setMouseButton(b, down);
            return true;
        }
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down) Input::pointerDown(-1, pos);
            else Input::pointerUp(-1, pos);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
            // The position goes first, so that it is current when the button changes.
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
        // The reverse case: touches SDL makes up from the mouse would count a click twice.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
#endif
        // Finger positions come as fractions of the window, from the top: y 0.25 in a window 800
        // high becomes 600.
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
            // The id is looked up before the entry goes; erasing it frees the id for the next
            // finger.
            mFingers.erase(f);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, but in the removal event below it is an instance id, so
        // the two functions take different numbers.
        openController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(e.cdevice.which);
        return true;
    case SDL_JOYDEVICEADDED:
        // A joystick SDL has no controller mapping for: say so once; it stays unused.
        if (!SDL_IsGameController(e.jdevice.which)) {
            const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
            Log::write(std::string("input: gamepad \"") + (name ? name : "unknown") +
                       "\" has no controller mapping and is ignored");
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const int b = e.cbutton.button;
        if (b == SDL_CONTROLLER_BUTTON_START) Input::setKey(Key::Escape, down); // the pad's back key
        // The cast relies on PadButton having SDL's values up to DPAD_RIGHT; later SDL buttons are
        // dropped.
        if (b >= 0 && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) Input::setPadButton(static_cast<PadButton>(b), down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int a = e.caxis.axis;
        float v = axisValue(e.caxis.value);
        // SDL's sticks are y down; ours read pushed forward as +1.
        if (a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
        if (a >= 0 && a < static_cast<int>(PadAxis::Count)) Input::setPadAxis(static_cast<PadAxis>(a), v);
        return true;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setWindowSize(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while the window is away would stay held.
            for (int k = 1; k < static_cast<int>(Key::Count); ++k) Input::setKey(static_cast<Key>(k), false);
            for (int b = 0; b < 3; ++b) Input::setMouseButton(b, false);
        }
        // False even when handled above, so the caller can still act on window events.
        return false;
    default:
        return false;
    }
}

SdlInputSource::~SdlInputSource() {
    for (auto& [id, c] : mControllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

void SdlInputSource::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::write(std::string("input: cannot open gamepad: ") + SDL_GetError());
        return;
    }
    // Keyed by instance id, which stays with the device while it is connected; a device index can
    // shift as others come and go.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (mControllers.count(id)) {
        SDL_GameControllerClose(c); // already open (SDL opens a reference per call)
        return;
    }
    mControllers[id] = c;
    const char* name = SDL_GameControllerName(c);
    Log::write(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
    Input::setPadCount(int(mControllers.size()));
}

void SdlInputSource::closeController(int instanceId) {
    auto it = mControllers.find(instanceId);
    if (it == mControllers.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    mControllers.erase(it);
    Log::write("input: gamepad disconnected");
    Input::setPadCount(int(mControllers.size()));
}

void SdlInputSource::setMouseCaptured(bool captured) {
    // Repeating the current state must not release buttons the player is holding.
    if (captured == mCaptured) return;
    mCaptured = captured;
    // Buttons held across the switch are let go, so nothing stays pressed on either side.
    for (int b = 0; b < 3; ++b) Input::setMouseButton(b, false);
    // An uncaptured left press began as pointerDown(-1), so if button 0 still reads as held it is
    // ended by the matching pointerUp.
    if (Input::getMouseButton(0)) Input::pointerUp(-1, Input::mousePosition());
}

void SdlInputSource::update() {
    float strength = 0, seconds = 0;
    if (!Input::takeRumble(strength, seconds)) return;
    // Expects a strength of 0 to 1: 0.5 gives 32767. Both motors of every open controller get this
    // level, with the time in milliseconds.
    const Uint16 level = Uint16(strength * 65535.0f);
    for (auto& [id, c] : mControllers)
        SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), level, level, Uint32(seconds * 1000.0f));
}

} // namespace sl
