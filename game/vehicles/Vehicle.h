#pragma once

#include "game/vehicles/Seat.h"

#include "engine/scene/Behaviour.h"

#include <vector>

namespace game {

// A description of a vehicle and its seats, kept with the car for level tools; no game code
// acts on it.
class Vehicle : public sl::Behaviour {
    SL_COMPONENT(Vehicle)
public:
    std::vector<Seat> seats;
    float speed = 0;
    float TimeToGoInVehicle = 1;
    float Maxspeed = 0;
    float torque = 0;

    void describe(sl::Describer& d) override;
};

} // namespace game
