#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The swim-up button: held under water, the player rises. At the surface it only shows the
// dive pose; the rise is armed at the press, so the head must be under water then.
class SwimUp : public sl::Behaviour {
    SL_COMPONENT(SwimUp)
public:
    void describe(sl::Describer&) override {}

protected:
    void onPointerDown(const sl::PointerEvent& e) override;
    void onPointerUp(const sl::PointerEvent& e) override;
};

} // namespace game
