#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class FootStepCollection;

// Marks a non-terrain ground object with the sound set its surface makes.
class SurfaceType : public sl::Behaviour {
    SL_COMPONENT(SurfaceType)
public:
    sl::Handle<FootStepCollection> footStepCollection;
    void describe(sl::Describer& d) override { d.field("footStepCollection", footStepCollection); }
};

} // namespace game
