#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// A free camera for looking round a level: the mouse turns it, the movement keys fly it along
// its view, Space rises and left Shift sinks.
class FlyingCamera : public sl::Behaviour {
    SL_COMPONENT(FlyingCamera)
public:
    float movementSpeed = 1; // units per second
    float lookSpeed = 1;
    float pitch = 0; // degrees
    float yaw = 0;

    void describe(sl::Describer& d) override;

protected:
    void start() override;
    void update() override;
};

} // namespace game
