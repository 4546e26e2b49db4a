#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// One lesson of a training course: what to do, the control that does it on a touch screen and
// the desktop action whose bound keys are named beside it, and the condition that says it was
// done. The condition reads one value through the same paths levels use: `watch` names an
// object or a component ("/Player", "/Player:Myplayer"), `field` one of its properties or
// described fields ("position", "crouch"; ".x" .. ".w" picks an element of a vector). `test`:
//   "equals"     the value is `value` (JSON: true, 3, "text")
//   "atLeast"    the number is at least `value`;  "atMost": at most `value`
//   "isSet"      a reference that points somewhere, a flag that is on, a number not 0 (a list:
//                any of its entries)
//   "changesBy"  the number or vector is at least `value` away from what it was when the
//                lesson began (metres walked, degrees turned)
// With `needsZone` the condition counts only while the player is inside this object's trigger
// (a vault counts at the wall, not anywhere). The course (TrainingCourse) starts the lessons
// in order; a lesson waits, however long, until its condition holds.
class TrainingStep : public sl::Behaviour {
    SL_COMPONENT(TrainingStep)
public:
    std::string prompt;        // "Jump over the bar"
    std::string touchControl;  // "JUMP", the on-screen control that does it ("" for none)
    std::string action;        // "Jump", the desktop action whose keys are named ("" for none)
    std::string desktopHint;   // said instead of the keys when no single action fits ("mouse")
    std::string watch;
    std::string field;
    std::string test = "equals";
    std::string value = "true";
    bool needsZone = false;

    // State, for the course and the runner.
    bool active = false;
    bool done = false;
    bool playerInside = false;

    void describe(sl::Describer& d) override;
    void onTriggerEnter(sl::Component& otherCollider) override;
    void onTriggerExit(sl::Component& otherCollider) override;

    // Begins the lesson: remembers the watched value for "changesBy".
    void Begin();
    // Whether the condition holds now (and, with a zone, the player is in it). Logs once when the
    // watched object or field does not exist, and then never holds.
    bool satisfied();
    // The line the HUD shows: the prompt, the touch control and the desktop keys.
    std::string promptLine() const;

private:
    bool readWatched(std::string& json);
    std::string mBaseline;
    bool mReported = false;
};

} // namespace game
