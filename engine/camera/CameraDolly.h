#pragma once

#include "engine/camera/CameraExtension.h"

namespace sl {

// Moves the camera forward along its own line of sight by `distance` metres, but no nearer than
// `keep` metres before its pivot (its lookAt target, else its follow target), measured along
// that line. The centre of the view stays on the same line, so what lies under the crosshair
// does not change; the character simply fills more of the picture, beside the crosshair when the
// camera is offset to one side. Put it after CameraCollision, which then checks the way from the
// pivot to the camera before the dolly.
class CameraDolly : public CameraExtension {
    SL_COMPONENT(CameraDolly)
public:
    float distance = 0.0f; // metres, 0..50
    float keep = 2.0f;     // metres, 0..50

    void describe(Describer& d) override;
    void postProcess(VirtualCamera& cam, CameraState& state, float dt) override;
};

} // namespace sl
