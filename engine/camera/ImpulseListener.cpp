/*
 * Reads the summed impulse displacement from the scene's CameraBrain and adds it, scaled, to the
 * camera position. Without a brain, or with a non-finite gain, the position stays unchanged.
 */
#include "engine/camera/ImpulseListener.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace sl {

void ImpulseListener::describe(Describer& d) { d.field("gain", gain, {0, 100}); }

void ImpulseListener::postProcess(VirtualCamera& cam, CameraState& state, float) {
    if (!std::isfinite(gain)) return;
    if (CameraBrain* b = cam.scene().findSystem<CameraBrain>()) state.position += b->impulseDisplacement() * gain;
}

} // namespace sl
