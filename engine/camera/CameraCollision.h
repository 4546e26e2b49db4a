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
//
// Something the pivot stands right beside (a car, a low wall) would pull a camera behind it into
// the character's head. With `rise` above 0, a camera that would come nearer than `clearance`
// metres to the pivot rises instead, by up to `rise` metres in four steps, to the lowest height
// whose way is clear to `clearance` (else the one that got furthest); it keeps looking the same
// way, so the view moves up without turning. Once the way is clear it comes down again over
// `easeOutTime`.
class CameraCollision : public CameraExtension {
    SL_COMPONENT(CameraCollision)
public:
    float radius = 0.3f;
    float minDistance = 0.6f;
    float easeOutTime = 0.4f;
    LayerMask collideAgainst = LayerMask::all();
    float rise = 0.0f;      // metres, 0..20; 0: the camera only comes in
    float clearance = 0.0f; // metres, 0..100: nearer than this to the pivot, the camera rises

    void describe(Describer& d) override;
    void postProcess(VirtualCamera& cam, CameraState& state, float dt) override;
    // The pivot-to-camera distance of the last update (metres), -1 before the first.
    float distance() const { return mDistance; }
    // True when the last update found something in the way.
    bool obstructed() const { return mObstructed; }
    // How far the camera was raised in the last update (metres).
    float raised() const { return mRaised; }

private:
    // How far (metres) the way from the pivot towards `to` is clear, at most |to - pivot|.
    float clearTo(const glm::vec3& pivot, const glm::vec3& to, float r, float least, const SceneObject* own, bool& hitSomething);

    float mDistance = -1.0f;
    float mRaised = 0.0f;
    bool mObstructed = false;
};

} // namespace sl
