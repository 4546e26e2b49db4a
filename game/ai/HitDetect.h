#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class AiAgent;
class Health;
class RagdollHelper;

// An enemy body's reaction to being run over and to melee blows: a car faster than 5 m/s knocks
// the enemy down as a ragdoll for 5 seconds and hurts it by 11 per m/s; a melee blow costs 10.
class HitDetect : public sl::Behaviour {
    SL_COMPONENT(HitDetect)
public:
    sl::Handle<RagdollHelper> radhelp;
    sl::Handle<sl::SceneObject> gun;
    sl::Handle<Health> health;
    sl::Handle<AiAgent> agent;
    glm::quat originalRotationValue{1, 0, 0, 0};
    float rotationResetSpeed = 1;
    bool SetGun = false;

    void describe(sl::Describer& d) override;
    void Deactivate();
    void Gunalocate() { SetGun = true; }

protected:
    void start() override;
    void update() override;
    void onCollisionEnter(const sl::Collision& c) override;
    void onTriggerEnter(sl::Component& other) override;
};

} // namespace game
