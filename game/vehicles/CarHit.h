#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>

namespace sl {
class AudioSource;
class RigidBody;
class SceneObject;
} // namespace sl

namespace game {

// A prop that stands still (kinematic) until a car hits it, and then falls and tumbles.
//
// A car meeting the still prop would be solved against an immovable body in that step and stop
// dead on a cone, so the prop also keeps a trigger a little larger than itself ("CarSense"): a
// car entering it frees the prop one step before they touch, and the car pushes a light body
// aside instead.
class CarHit : public sl::Behaviour {
    SL_COMPONENT(CarHit)
public:
    sl::Handle<sl::RigidBody> rb;
    // Heard when a car meets the prop, at most once in 0.5 s ("" is silent), from
    // `audioSource` (when empty, the one on this object). A prop that is dynamic from the start
    // keeps only this.
    sl::Handle<sl::AudioSource> audioSource;
    std::string hitSound;

    // How far the sense volume reaches beyond the prop's colliders, metres. A car covers about a
    // third of a metre per physics step at 70 km/h.
    static constexpr float SenseMargin = 0.75f;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void onCollisionEnter(const sl::Collision& c) override;
    void onTriggerEnter(sl::Component& other) override;

private:
    void release();
    void hitByCar();
    sl::Handle<sl::SceneObject> mSense;
    float mLastSound = -1e9f;
};

} // namespace game
