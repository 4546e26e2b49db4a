/*
 * Converts pad buttons and axes to their text names and back. Both directions use a table position
 * as the enum number, except for the two trigger buttons, whose numbers lie beyond the button
 * table and are compared one by one. Names must match exactly, case included.
 */
#include "engine/input/Gamepad.h"

#include <cstring>

namespace sl {

namespace {
const char* const kNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                              "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
// Needs one entry for each value below PadAxis::Count, since both axis lookups index up to it.
const char* const kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
} // namespace

const char* padButtonName(PadButton b) {
    const int i = static_cast<int>(b);
    // The table ends at DpadRight (14), so 21 and 22 go on to the trigger checks, while 15 to 20
    // end up as "".
    if (i >= 0 && i < int(sizeof kNames / sizeof *kNames)) return kNames[i];
    if (b == PadButton::LeftTrigger) return "LeftTrigger";
    if (b == PadButton::RightTrigger) return "RightTrigger";
    return "";
}

PadButton padButtonFromName(const char* name) {
    if (!name) return PadButton::Count;
    for (int i = 0; i < int(sizeof kNames / sizeof *kNames); ++i)
        if (std::strcmp(kNames[i], name) == 0) return static_cast<PadButton>(i);
    if (std::strcmp(name, "LeftTrigger") == 0) return PadButton::LeftTrigger;
    if (std::strcmp(name, "RightTrigger") == 0) return PadButton::RightTrigger;
    return PadButton::Count;
}

const char* padAxisName(PadAxis a) {
    const int i = static_cast<int>(a);
    return i >= 0 && i < static_cast<int>(PadAxis::Count) ? kAxisNames[i] : "";
}

PadAxis padAxisFromName(const char* name) {
    if (!name) return PadAxis::Count;
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i)
        if (std::strcmp(kAxisNames[i], name) == 0) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

} // namespace sl
