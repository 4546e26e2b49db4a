#pragma once

#include "engine/camera/CameraExtension.h"
#include "engine/scene/LayerMask.h"

namespace sl {

// Keeps level geometry from coming between a camera and what it follows. Every update a sphere
// of `radius` metres is cast from the camera's pivot (its lookAt target, else its follow target)
// towards the camera's position; when something is hit the camera is pulled in at once to just
// before it, and when the way clears it eases back out with a smoothing time of `easeOutTime`
// seconds. It never comes closer to the pivot than `minDistance` metres. The follow target's
// own colliders (and those below it, such as a character's ragdoll bones) and trigger volumes
// are passed through. Put it after CameraOffset so that it checks the final position.
class CameraCollision : public CameraExtension {
    SL_COMPONENT(CameraCollision)
public:
    float radius = 0.3f;
    float minDistance = 0.6f;
    float easeOutTime = 0.4f;
    LayerMask collideAgainst = LayerMask::all();

    void describe(Describer& d) override;
    void postProcess(VirtualCamera& cam, CameraState& state, float dt) override;
    // The pivot-to-camera distance of the last update (metres), -1 before the first.
    float distance() const { return mDistance; }
    // True when the last update found something in the way.
    bool obstructed() const { return mObstructed; }

private:
    float mDistance = -1.0f;
    bool mObstructed = false;
};

} // namespace sl
