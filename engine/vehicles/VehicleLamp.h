#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {

// A lamp that a VehicleController switches (its head and brake lights). What a lit lamp looks
// like is up to the implementation; the controller only says how bright it should be.
class VehicleLamp : public Behaviour {
public:
    // 0 is dark, 1 a dimmed lamp (brake lights while the head lights are on), 8 full brightness.
    // Called from headOn() and headOff(), on the main thread.
    virtual void setIntensity(float intensity) = 0;
};

} // namespace sl
