#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

class StairDismount;

// Added to every body part of a StairDismount character: scores the part's hard impacts.
class RagdollPartScript : public sl::Behaviour {
    SL_COMPONENT(RagdollPartScript)
public:
    sl::Handle<StairDismount> mainScript;

    void describe(sl::Describer& d) override { d.field("mainScript", mainScript); }

protected:
    void onCollisionEnter(const sl::Collision& c) override;
};

} // namespace game
