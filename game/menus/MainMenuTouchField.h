#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace game {

// A full-screen field behind the main menu: how far the finger (or mouse) that pressed it moved
// since the last frame, in pixels.
class MainMenuTouchField : public sl::Behaviour {
    SL_COMPONENT(MainMenuTouchField)
public:
    glm::vec2 TouchDist{0.0f};
    glm::vec2 PointerOld{0.0f};
    int PointerId = 0;
    bool Pressed = false;

    void describe(sl::Describer& d) override;

    void onPointerDown(const sl::PointerEvent& e) override;
    void onPointerUp(const sl::PointerEvent& e) override;

protected:
    void update() override;
};

} // namespace game
