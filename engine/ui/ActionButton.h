#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {

// Lets a desktop key (or gamepad button) press an on-screen control: when the named action of
// InputActions goes down, the behaviours of this object get onPointerDown as if a finger had
// pressed the control's centre; when it goes up, onPointerUp and onPointerClick. So a button
// clicks, a hold control (the fire button, a pedal) holds for as long as the key does, and a
// control that is hidden or switched off does nothing, as it would for a finger. Runs in the UI
// service's pointer routing (step 1 of the frame), with pointer id kPointerId.
class ActionButton : public Behaviour {
    SL_COMPONENT(ActionButton)
public:
    static constexpr int kPointerId = -2;
    std::string action;  // an action name of InputActions ("Crouch")

    void describe(Describer& d) override;
    // Called by the UI service each frame.
    void poll();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool mHeld = false;
};

} // namespace sl
