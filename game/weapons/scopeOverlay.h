#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// The HUD's scope overlay (the dark surround and reticle seen through a magnifying scope): its
// children are shown while the player aims through a scope with a lens, hidden otherwise.
class scopeOverlay : public sl::Behaviour {
    SL_COMPONENT(scopeOverlay)
protected:
    void lateUpdate() override;

private:
    int mShown = -1;
};

} // namespace game
