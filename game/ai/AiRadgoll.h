#pragma once

#include "game/core/RagdollSwitch.h"

namespace game {

// The enemy's ragdoll switch: the body's rigid bodies follow the animation while the enemy is
// alive, and physics takes over at death or while a car has knocked it down.
class AiRadgoll : public RagdollSwitch {
    SL_COMPONENT(AiRadgoll)
public:
    void describe(sl::Describer& d) override;

protected:
    void start() override;
};

} // namespace game
