#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace sl {
class StandardCarController;
}

namespace game {

// Inputs for a car built on the standard car controller: from touch buttons, or in keyboard
// mode from the input axes.
class InputCarSystem : public sl::Behaviour {
    SL_COMPONENT(InputCarSystem)
public:
    enum ControlMode : int { Keyboard = 1, touch = 2 };

    int control = Keyboard;
    float Accel = 0;
    float steer = 0;
    float brake = 0;
    sl::Handle<sl::StandardCarController> Car;

    void describe(sl::Describer& d) override;
    void AccelInput(float input) { Accel = input; }
    void SterrInput(float input) { steer = input; }
    void BrakeInput(float input) { brake = input; }

protected:
    void start() override;
    void update() override;
    void physicsStep() override;
};

} // namespace game
