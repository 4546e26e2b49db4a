#pragma once

#include "engine/camera/VirtualCamera.h"

namespace sl {

// A camera at its follow target (or its own transform), aimed by the PanTilt on its object
// (pan = world yaw, tilt = pitch, no roll); without a PanTilt it keeps its own rotation.
// The lens is fieldOfView.
class FirstPersonCamera : public VirtualCamera {
    SL_COMPONENT(FirstPersonCamera)
public:
    void describe(Describer& d) override;

protected:
    CameraState computeState(float dt) override;
};

} // namespace sl
