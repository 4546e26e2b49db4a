#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// Says what an object is made of, for the sound and the mark a bullet leaves on it: one of
// "flesh", "metal", "wood", "stone", "water", "glass" or "ground". It counts for the object's
// children too. Objects without one are read by their tag (see BulletFeedback::surfaceOf).
class ImpactSurface : public sl::Behaviour {
    SL_COMPONENT(ImpactSurface)
public:
    std::string surface = "stone";

    void describe(sl::Describer& d) override { d.field("surface", surface); }
    bool checkData(std::string& field, std::string& why) const override;
};

} // namespace game
