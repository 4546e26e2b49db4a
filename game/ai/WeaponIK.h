#pragma once

#include "game/ai/HumanBone.h"

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace game {

class AiHands;

// After the animation of each frame, bends a chain of bones so that the forward axis of
// `aimTransform` (the gun's muzzle) points at the target. Near targets at wide angles are blended
// towards the muzzle's own direction so that the body does not snap round.
class WeaponIK : public sl::Behaviour {
    SL_COMPONENT(WeaponIK)
public:
    sl::Handle<sl::SceneObject> targetTransform;
    sl::Handle<sl::SceneObject> aimTransform;
    glm::vec3 targetOffset{0.0f};
    // Passes over the chain per frame; each pass costs a slerp per bone.
    static constexpr int kMaxIterations = 32;
    int iterations = 10;
    float weight = 1;          // 0..1
    float angleLimit = 90;     // degrees
    float distanceLimit = 1.5; // metres
    std::vector<HumanBone> humanBones;
    std::vector<sl::Transform*> boneTransform; // resolved on the first frame, same order

    void describe(sl::Describer& d) override;

    void SetTargetTransform(sl::SceneObject* target) { targetTransform = target; }
    void SetAimTransform(sl::SceneObject* aim) { aimTransform = aim; }
    glm::vec3 GetTargetPosition() const;
    void AimAtTarget(sl::Transform& bone, const glm::vec3& targetPosition, float w);
    // The aiming pass (lateUpdate calls it, then puts the soldier's hands on the gun it turned).
    void Aim();

protected:
    void start() override;
    void lateUpdate() override;

private:
    // The chain as level data writes it: bone names and their weights (missing weights are 1).
    std::vector<std::string> mBoneNames;
    std::vector<float> mBoneWeights;
    std::vector<sl::Handle<sl::SceneObject>> mBones;
    sl::Handle<AiHands> mHands;
    struct ChainPose {
        sl::Transform* t = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        bool moved = false;
        bool movesAim = false;
        std::vector<std::size_t> below; // chain bones under this one
    };
    std::vector<ChainPose> mPose; // reused every frame
    void syncChain();
};

} // namespace game
