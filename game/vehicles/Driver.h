#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// A marker for a character that can drive; its operations are placeholders that do nothing.
class Driver : public sl::Behaviour {
    SL_COMPONENT(Driver)
public:
    void describe(sl::Describer& d) override;
    void Checkvehicle() {}
};

} // namespace game
