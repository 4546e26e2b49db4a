#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class MainMenuTouchField;

// The character on the main menu, turned about its own vertical by swipes over the menu.
class MainMenuCharacter : public sl::Behaviour {
    SL_COMPONENT(MainMenuCharacter)
public:
    sl::Handle<MainMenuTouchField> touchField;
    float CameraAnglespeed = 0.1f; // degrees per pixel

    void describe(sl::Describer& d) override;

protected:
    void update() override;
};

} // namespace game
