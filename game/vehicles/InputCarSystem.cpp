/*
 * Feeds a car's throttle, steering and brake to the StandardCarController that start() looks up.
 * In Keyboard mode update() overwrites the three values each frame from the input axes; otherwise
 * they keep what the input operations last wrote. physicsStep() passes them on.
 */
#include "game/vehicles/InputCarSystem.h"

#include "engine/input/Input.h"
#include "engine/vehicles/StandardCarController.h"

namespace game {

void InputCarSystem::describe(sl::Describer& d) {
    d.field("control", control, {1, 2});
    d.field("Accel", Accel, {-1, 1});
    d.field("steer", steer, {-1, 1});
    d.field("brake", brake, {0, 1});
    d.field("Car", Car);
    // A value stays in force until the next call, so a touch release has to send 0.
    d.op("AccelInput", [this](float v) { AccelInput(v); });
    d.op("SterrInput", [this](float v) { SterrInput(v); });
    d.op("BrakeInput", [this](float v) { BrakeInput(v); });
}

void InputCarSystem::start() { Car = getComponent<sl::StandardCarController>(); }

void InputCarSystem::update() {
    if (control != Keyboard) return;
    Accel = sl::Input::getAxis(sl::Input::kVertical);
    steer = sl::Input::getAxis(sl::Input::kHorizontal);
    brake = sl::Input::getAxis(sl::Input::kJump);
}

// The throttle doubles as the foot brake: the controller takes its negative part, which brakes
// or reverses.
void InputCarSystem::physicsStep() {
    if (sl::StandardCarController* c = Car.get()) c->Move(steer, Accel, Accel, brake);
}

} // namespace game
