#pragma once

#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>

namespace sl {

class CameraExtension;

// A camera the CameraBrain can put the main camera on. The live camera is the active, enabled
// one with the highest priority; among equals the one activated (enabled, or given a new
// priority) most recently. This base camera sits at its follow target (or its own transform)
// and looks at its lookAt target (or along its own rotation), with the lens fieldOfView.
// Extensions on the same object (CameraOffset, ImpulseListener) adjust the result.
class VirtualCamera : public Behaviour {
    SL_COMPONENT(VirtualCamera)
public:
    int priority = 10;
    Handle<SceneObject> follow;
    Handle<SceneObject> lookAt;
    float fieldOfView = 60.0f; // lens, vertical degrees, 1..179
    // When set, the main camera takes this culling mask while this camera is live; otherwise the
    // main camera's mask is left as game code set it.
    bool overrideCullingMask = false;
    LayerMask cullingMask = LayerMask::all();

    void describe(Describer& d) override;

    // Computes this frame's state (body and aim, then extensions); called by the brain in the
    // after-animation step with the scaled frame time.
    void updateCamera(float dt);
    // The last computed state.
    const CameraState& state() const { return mState; }
    bool isLive() const;
    std::uint64_t activationStamp() const { return mStamp; }

protected:
    void awake() override;
    void onEnable() override;
    // The pose from targets and input, before extensions.
    virtual CameraState computeState(float dt);
    static glm::quat lookRotation(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback);
    float lens() const;

private:
    friend class CameraBrain;
    void restamp();
    CameraState mState;
    std::vector<CameraExtension*> mExtensions; // scratch for each frame's look-up
    std::uint64_t mStamp = 0;
    int mSeenPriority = 0;
};

} // namespace sl
