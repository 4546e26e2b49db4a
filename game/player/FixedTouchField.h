#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace game {

// A touch field that reports how far the finger on it moved since the last frame (pixels).
class FixedTouchField : public sl::Behaviour {
    SL_COMPONENT(FixedTouchField)
public:
    glm::vec2 TouchDist{0.0f};
    glm::vec2 PointerOld{0.0f};
    int PointerId = 0;
    bool Pressed = false;
    bool firebutton = false;
    sl::Handle<sl::SceneObject> panel;

    void describe(sl::Describer& d) override;

protected:
    void update() override;
    void onPointerDown(const sl::PointerEvent& e) override;
    void onPointerUp(const sl::PointerEvent& e) override;
};

} // namespace game
