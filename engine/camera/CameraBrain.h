#pragma once

#include "engine/camera/CameraState.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace sl {

class Camera;
class Scene;
class VirtualCamera;

// Puts the main camera on the live virtual camera, every frame in the after-animation step
// (after the behaviours' lateUpdate hooks). The live camera is the active, enabled virtual
// camera with the highest priority; ties go to the one activated most recently (enabled, or
// whose priority changed). When the live camera changes, pose and field of view blend from
// where the main camera was to the new camera over blendTime seconds of real time (ease in and
// out; 0 cuts). The first live camera of a scene is cut to.
// The output camera is outputCamera when set, else the enabled Camera on an active object of
// this scene tagged "MainCamera". The brain writes its pose and field of view, and its culling
// mask only while the live camera overrides it (VirtualCamera::overrideCullingMask).
class CameraBrain : public SceneSystem {
public:
    explicit CameraBrain(Scene& scene) : mScene(scene) {}
    int order() const override { return 100; }
    void afterLateUpdate() override;

    float blendTime = 0.5f;
    Handle<Camera> outputCamera;

    // The player's field of view setting (vertical degrees, 30..120): lenses made for the
    // standard 60 degrees are widened or narrowed to it with their zoom kept, so a scope that
    // magnifies 1.5 times still does. 60 leaves every lens as it is.
    static void setPlayerFieldOfView(float degrees);
    static float playerFieldOfView();
    static float applyPlayerFieldOfView(float lensDegrees);

    VirtualCamera* liveCamera() const;
    bool isBlending() const { return mBlendElapsed < mBlendDuration; }
    // The state given to the output camera in the last frame.
    const CameraState& output() const { return mOutput; }

    // Impulses (ImpulseSource): velocity already scaled, frequency Hz, duration seconds.
    void addImpulse(const glm::vec3& velocity, float frequency, float duration);
    // The sum of the running impulses at the current scaled time.
    glm::vec3 impulseDisplacement() const;
    std::size_t activeImpulses() const { return mImpulses.size(); }

    // Called by VirtualCamera.
    void addCamera(VirtualCamera& c);
    // Chooses the live camera now (what afterLateUpdate does first).
    VirtualCamera* chooseLive();

private:
    Camera* findOutput();

    struct Impulse {
        glm::vec3 velocity;
        float frequency, duration;
        double start;
    };
    Scene& mScene;
    std::vector<Handle<VirtualCamera>> mCameras;
    Handle<VirtualCamera> mLive;
    Handle<Camera> mFoundOutput; // the tagged main camera found last
    bool mHadLive = false;
    CameraState mOutput, mBlendFrom;
    float mBlendElapsed = 0, mBlendDuration = 0;
    std::vector<Impulse> mImpulses;
};

} // namespace sl
