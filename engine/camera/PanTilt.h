#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace sl {

// The aim of a FirstPersonCamera on the same object: pan is the world yaw in degrees (positive
// turns right; wraps into [-180, 180)), tilt the pitch in degrees (positive looks down; limited
// to tiltMin..tiltMax). Game code may add to the values at any time; the camera wraps and
// limits them when it updates. With an axis name set, the camera also adds
// axis value * speed * dt each frame (tilt subtracts, so "Mouse Y" up looks up), reading the
// CameraAxisProvider.
class PanTilt : public Component {
    SL_COMPONENT(PanTilt)
public:
    float panValue = 0.0f;
    float tiltValue = 0.0f;
    float tiltMin = -70.0f;
    float tiltMax = 70.0f;
    std::string panAxisName;
    std::string tiltAxisName;
    float panSpeed = 300.0f;  // degrees per second per axis unit
    float tiltSpeed = 300.0f;

    void describe(Describer& d) override;
    // Reads the axes (dt seconds), then wraps pan and limits tilt; non-finite values reset to 0.
    void step(float dt);
};

} // namespace sl
