#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Animator;
}

namespace game {

// The simplest ragdoll switch for a test character: kinematic bodies from the first frame, and a
// drop into ragdoll (for good) when the space key goes down.
class RagdollScript : public sl::Behaviour {
    SL_COMPONENT(RagdollScript)
public:
    void describe(sl::Describer& d) override {
        d.op("SetKinematic", [this](bool v) { SetKinematic(v); });
    }
    void SetKinematic(bool newValue);

protected:
    void start() override;
    void update() override;

private:
    sl::Handle<sl::Animator> mAnimator; // found at start
};

} // namespace game
