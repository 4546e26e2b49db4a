#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The fire control's state: held or up, and what a press means (aim with a gun, melee without).
class MyButton : public sl::Behaviour {
    SL_COMPONENT(MyButton)
public:
    static inline MyButton* Instance = nullptr;

    bool buttonPressed = false;
    // Set every frame the player's drawn gun is updated; never cleared.
    bool fire = false;

    void describe(sl::Describer& d) override;
    void OnPointerDown();
    void OnPointerUp();
    sl::Routine stopfire();

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace game
