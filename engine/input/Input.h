#pragma once

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sl {

class InputActions;

// What happened to one pointer in a frame, in the order it happened (consecutive moves of a
// pointer within a frame are merged into the last one). Read by the UI's pointer routing.
struct PointerInput {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    int id = 0;                // touches 0.., the mouse -1
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
};

// One change that a feeding call made to the input state, as a recorder of play sees it.
struct InputFeed {
    enum class Kind { Key, Pointer, MouseButton, PadButton, PadAxis };
    Kind kind = Kind::Key;
    int code = 0;              // Key, pointer id (-1 the mouse), mouse button 1..2, PadButton or PadAxis as int
    bool down = false;         // keys, mouse and pad buttons
    PointerInput::Type phase = PointerInput::Type::Down; // pointers
    glm::vec2 position{0.0f};  // pointers: screen pixels, origin bottom left
    float value = 0.0f;        // pad axes, clamped as stored
};

// The frame's input: static state fed once per frame, before Scene::tick, by exactly one
// source (the window's SDL events or the headless runner's script); game code reads it and
// cannot tell the two apart.
//
// Feeding: the set/pointer calls queue changes; beginFrame() turns them into this frame's
// states (went down this frame, held, went up this frame). A key pressed and released between
// two frames reads as down and up in the same frame and not held.
//
// Axes: each named axis has an id (axisId), so that a per-frame reader resolves its name once
// and reads by id; the engine's own axes have fixed ids (kHorizontal...). "Horizontal"
// (D/RightArrow minus A/LeftArrow), "Vertical" (W/UpArrow minus
// S/DownArrow), "Jump" (Space) in -1..1; getAxis eases toward the raw value at kAxisRate units
// per second (and snaps to 0 first when the raw value reverses sign), getAxisRaw is the raw
// value. "Mouse X"/"Mouse Y" are the mouse movement of the frame in pixels times
// kMouseAxisScale (not smoothed). An override (setAxisOverride) replaces the raw value of any
// named axis, including names the engine does not define, until it is cleared with nullopt.
// "Move X"/"Move Y" are the desktop movement (the keys bound to the move actions of
// InputActions, or the gamepad's left stick beyond kStickDeadZone), clamped to the unit circle;
// the on-screen joystick reads them while no finger holds it.
//
// Gamepad: one logical pad, the sum of all connected controllers (the window's SDL source feeds
// them). Buttons latch like keys; the triggers also read as buttons past half travel.
class Input {
public:
    static constexpr float kAxisRate = 3.0f;        // units per second
    static constexpr float kMouseAxisScale = 0.1f;  // axis units per pixel
    static constexpr float kStickDeadZone = 0.15f;  // stick travel read as 0

    // A named axis, resolved once. An id stays valid for the whole process (reset() keeps it);
    // an id that was never resolved (index -1) reads 0.
    struct AxisId {
        int index = -1;
        bool operator==(const AxisId&) const = default;
    };
    static constexpr AxisId kHorizontal{0}, kVertical{1}, kJump{2}, kMoveX{3}, kMoveY{4}, kMouseX{5}, kMouseY{6};
    // The id of an engine axis or of any other name (which reads as undefined until an override
    // gives it a value). An empty name gives the unresolved id.
    static AxisId axisId(const std::string& name);

    // ---- reading ----
    static bool getKey(Key k);      // held
    static bool getKeyDown(Key k);  // went down this frame
    static bool getKeyUp(Key k);    // went up this frame
    static float getAxis(const std::string& name);     // smoothed; 0 and a log line for unknown names
    static float getAxisRaw(const std::string& name);  // raw
    static float getAxis(AxisId id);                   // the same, by id
    static float getAxisRaw(AxisId id);
    // Current touches in platform order (the order they went down). A touch that ended is
    // listed with phase Ended in the frame it ended and gone from the next frame.
    static int touchCount();
    static Touch getTouch(int index); // a default Touch for an index out of range
    static const std::vector<Touch>& touches();
    static glm::vec2 mousePosition();
    static bool mousePresent();       // the mouse has reported a position since the last reset
    static bool getMouseButton(int button);     // 0 left, 1 right, 2 middle
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static glm::vec2 screenSize();    // pixels; 1280x720 until set
    // The position of a pressed pointer (touch id or -1 for the mouse with button 0 held).
    static bool pointerPosition(int id, glm::vec2& out);
    // This frame's pointer events in order.
    static const std::vector<PointerInput>& pointerEvents();
    static bool getPadButton(PadButton b);
    static bool getPadButtonDown(PadButton b);
    static bool getPadButtonUp(PadButton b);
    static float getPadAxis(PadAxis a);  // dead zone applied to the sticks
    static int padCount();               // connected controllers

    // Rumble asked for by the game (0..1 strength, seconds); the window's source plays it on
    // every connected controller that can rumble and takes the request.
    static void rumble(float strength, float seconds);
    static bool takeRumble(float& strength, float& seconds);

    // ---- feeding (window or runner; once per frame, then Scene::tick) ----
    // Turns the queued changes into this frame's states. dt (seconds) steps the smoothed axes.
    static void beginFrame(float dt);
    static void setKey(Key k, bool down);
    static void setAxisOverride(const std::string& name, std::optional<float> value);
    // Pointers: id >= 0 a touch, -1 the mouse (down/up of -1 also press/release mouse button 0).
    // Positions in screen pixels, origin bottom left, y up. Non-finite positions are rejected
    // with a log line; a down for a pointer that is already down and a move or up for one that
    // is not are ignored (a move of -1 always moves the mouse).
    // setMouseButton(0) is pointerDown/Up(-1) at the mouse position, except while
    // the actions' mouseCaptured(): then it only sets button 0 and makes no pointer event.
    static void pointerDown(int id, glm::vec2 pos);
    static void pointerMove(int id, glm::vec2 pos);
    static void pointerUp(int id, glm::vec2 pos);
    static void setMouseButton(int button, bool down);
    static void setPadButton(PadButton b, bool down);
    static void setPadAxis(PadAxis a, float value);  // sticks -1..1 (y up), triggers 0..1
    static void setPadCount(int count);
    static void setScreenSize(int w, int h);
    // Forgets every state and queued change (level start in tests, focus loss).
    static void reset();

    // The action table whose move actions "Move X"/"Move Y" read and whose mouse capture
    // decides what button 0 is. Each InputActions names itself on construction and takes itself
    // back when destroyed; without one the move keys read 0 and the mouse is never captured.
    static void useActions(const InputActions* actions);
    static void forgetActions(const InputActions* actions);

    // Called, during the feeding call, for every change a feeding call makes: a key, mouse
    // button or pad button that goes down or up, a pad axis that takes a new value, and each
    // pointer down, move or up that is not ignored (a mouse move always counts; a press of
    // mouse button 0 is the mouse pointer's down). Calls that change nothing are not told.
    // An empty function removes the listener. Not called by reset().
    using FeedListener = std::function<void(const InputFeed&)>;
    static void setFeedListener(FeedListener listener);
};

} // namespace sl
