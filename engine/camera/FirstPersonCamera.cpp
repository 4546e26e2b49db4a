/*
 * Takes the position from the target or transform and the aim from PanTilt, stepped here so that
 * this frame's input counts.
 */
#include "engine/camera/FirstPersonCamera.h"

#include "engine/camera/PanTilt.h"
#include "engine/scene/SceneObject.h"

namespace sl {

void FirstPersonCamera::describe(Describer& d) { VirtualCamera::describe(d); }

CameraState FirstPersonCamera::computeState(float dt) {
    CameraState s;
    s.position = follow ? follow->transform().position() : transform().position();
    s.rotation = transform().rotation();
    if (PanTilt* pt = getComponent<PanTilt>()) {
        pt->step(dt);
        s.rotation = Transform::fromEuler(glm::vec3(pt->tiltValue, pt->panValue, 0.0f));
    }
    s.fieldOfView = lens();
    // Without a target the transform is itself the position source, so it is left as placed.
    if (follow) transform().setPositionAndRotation(s.position, s.rotation);
    return s;
}

} // namespace sl
