#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Gives a character's major bones a rigid body, a collider shaped like the bone's piece and a
// joint to the bone above, so that the body can fall as a ragdoll. The bodies start kinematic
// and follow the animation; the ragdoll switches (Radgoll and the enemies') set them free.
// Runs when created, before any first frame, so that health and ragdoll switches find the bodies.
class HumanoidRagdoll : public sl::Behaviour {
    SL_COMPONENT(HumanoidRagdoll)
public:
    float totalMass = 60; // kg, shared out over the bones
    // Layer of the bone bodies ("" keeps the character's layer).
    std::string boneLayer;
    // Tag of the bone objects ("" leaves them untagged); an enemy's bones carry "Enemy" so that
    // hits on them read as hits on an enemy and its get-up blend moves them.
    std::string boneTag;

    void describe(sl::Describer& d) override;
    bool built() const { return mBuilt; }

protected:
    void awake() override;

private:
    void build();
    bool mBuilt = false;
};

} // namespace game
