#pragma once

#include "engine/anim/AnimatorParameterId.h"
#include "engine/scene/Behaviour.h"

namespace sl {
class Animator;
class NavMeshAgent;
} // namespace sl

namespace game {

// Feeds the enemy's walking speed to its animation: "Speed" is the navigation agent's speed
// while it has a path, 0 otherwise (also while it still slides to a halt).
class AiLocomotion : public sl::Behaviour {
    SL_COMPONENT(AiLocomotion)
public:
    sl::Handle<sl::NavMeshAgent> agent;
    sl::Handle<sl::Animator> animator;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;

private:
    // Set on every soldier every frame: looked up once, not by name each time.
    sl::AnimatorParameterId mSpeed{"Speed"};
};

} // namespace game
