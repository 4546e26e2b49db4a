#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class MyButton;

// The touch button the finger presses; forwards presses and releases to MyButton.
class FireButton : public sl::Behaviour {
    SL_COMPONENT(FireButton)
public:
    sl::Handle<MyButton> button;
    bool pressed = false;

    void describe(sl::Describer& d) override;

protected:
    void onPointerDown(const sl::PointerEvent& e) override;
    void onPointerUp(const sl::PointerEvent& e) override;
};

} // namespace game
