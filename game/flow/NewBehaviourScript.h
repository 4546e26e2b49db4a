#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// An empty behaviour some levels carry; it does nothing.
class NewBehaviourScript : public sl::Behaviour {
    SL_COMPONENT(NewBehaviourScript)
};

} // namespace game
