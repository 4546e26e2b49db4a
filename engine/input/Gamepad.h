#pragma once

namespace sl {

// Game-controller buttons, in the order of SDL's game controller API (so a button's number is
// its SDL number), plus the two triggers read as buttons (pressed beyond half travel).
enum class PadButton : int {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    LeftTrigger = 21, RightTrigger = 22,
    Count = 23
};

// Game-controller axes in SDL's order. Sticks in -1..1 with y up (pushed forward reads +1);
// triggers in 0..1.
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// "" for an out-of-range value; PadButton::Count for an unknown name. Names: "A", "B", "X", "Y",
// "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder", "DpadUp",
// "DpadDown", "DpadLeft", "DpadRight", "LeftTrigger", "RightTrigger".
const char* padButtonName(PadButton b);
PadButton padButtonFromName(const char* name);

// "" for an out-of-range value; PadAxis::Count for an unknown name. Names: "LeftX", "LeftY",
// "RightX", "RightY", "TriggerLeft", "TriggerRight".
const char* padAxisName(PadAxis a);
PadAxis padAxisFromName(const char* name);

} // namespace sl
