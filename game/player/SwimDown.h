#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The swim-down button: held, the player sinks.
class SwimDown : public sl::Behaviour {
    SL_COMPONENT(SwimDown)
public:
    void describe(sl::Describer&) override {}

protected:
    void onPointerDown(const sl::PointerEvent& e) override;
    void onPointerUp(const sl::PointerEvent& e) override;
};

} // namespace game
