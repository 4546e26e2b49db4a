#pragma once

#include "engine/camera/CameraExtension.h"

namespace sl {

// Adds the scene's running camera impulses (ImpulseSource) to the camera's position, times gain.
class ImpulseListener : public CameraExtension {
    SL_COMPONENT(ImpulseListener)
public:
    float gain = 1.0f;
    void describe(Describer& d) override;
    void postProcess(VirtualCamera& cam, CameraState& state, float dt) override;
};

} // namespace sl
