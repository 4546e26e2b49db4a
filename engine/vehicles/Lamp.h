#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {

// A car lamp (head, brake or flashing light): the MeshRenderer on the same object glows in
// `color` by `intensity`. The renderer has no local lights, so a lamp is a bright unlit mesh
// that reads as a light from a distance.
class Lamp : public Behaviour {
    SL_COMPONENT(Lamp)
public:
    Color color{{1.0f, 0.95f, 0.8f, 1.0f}};
    float intensity = 0.0f; // 0..8; 0 shows the unlit glass, 2 and more full brightness

    void describe(Describer& d) override;
    // The lamp's brightness factor, 0.25..1, that the mesh colour is scaled by.
    float brightness() const;

protected:
    void lateUpdate() override;
};

} // namespace sl
