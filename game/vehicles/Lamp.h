#pragma once

#include "engine/vehicles/VehicleLamp.h"

namespace game {

// A car lamp (head, brake or flashing light): the MeshRenderer on the same object glows in
// `color` by `intensity`. The renderer has no local lights, so a lamp is a bright unlit mesh
// that reads as a light from a distance.
class Lamp : public sl::VehicleLamp {
    SL_COMPONENT(Lamp)
public:
    sl::Color color{{1.0f, 0.95f, 0.8f, 1.0f}};
    float intensity = 0.0f; // 0..8; 0 shows the unlit glass, 2 and more full brightness

    void describe(sl::Describer& d) override;
    void setIntensity(float value) override { intensity = value; }
    // The lamp's brightness factor, 0.25..1, that the mesh colour is scaled by.
    float brightness() const;

protected:
    void lateUpdate() override;
};

} // namespace game
