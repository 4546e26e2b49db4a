#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace sl {
class RigidBody;
}

namespace game {

// A prop that stands still (kinematic) until a car hits it, and then falls and tumbles.
class CarHit : public sl::Behaviour {
    SL_COMPONENT(CarHit)
public:
    sl::Handle<sl::RigidBody> rb;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void onCollisionEnter(const sl::Collision& c) override;
};

} // namespace game
