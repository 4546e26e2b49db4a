#pragma once

#include "engine/camera/CameraState.h"
#include "engine/scene/Component.h"

namespace sl {

class VirtualCamera;

// Adjusts the state of the virtual camera on the same object after its body and aim, in
// component order, every frame the camera is updated.
class CameraExtension : public Component {
public:
    virtual void postProcess(VirtualCamera& cam, CameraState& state, float dt) = 0;
};

} // namespace sl
