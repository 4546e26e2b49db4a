#pragma once

#include "engine/camera/CameraExtension.h"

namespace sl {

// Moves the camera by offset in its own axes (x right, y up, z forward; metres).
class CameraOffset : public CameraExtension {
    SL_COMPONENT(CameraOffset)
public:
    glm::vec3 offset{0.0f};
    void describe(Describer& d) override;
    void postProcess(VirtualCamera& cam, CameraState& state, float dt) override;
};

} // namespace sl
