#pragma once

#include "engine/anim/AnimatorParameterId.h"
#include "engine/scene/Behaviour.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace sl {
class Animator;
}

namespace game {

class RagdollCharacter;

// One transform of a character and its world pose when the ragdoll ended.
struct BodyPart {
    sl::Handle<sl::SceneObject> transform;
    glm::vec3 storedPosition{0.0f};
    glm::quat storedRotation{1, 0, 0, 0};
};

// A ragdoll with a way back: on the way back the character's root is put under the fallen body,
// a get-up animation for lying on the back or the belly starts, and the bones blend from the
// fallen pose into it over half a second. Three seconds later the enemy attacks again.
class RagdollHelper : public sl::Behaviour {
    SL_COMPONENT(RagdollHelper)
public:
    enum RagdollState : int { animated = 0, ragdolled = 1, blendToAnim = 2 };

    sl::Handle<RagdollCharacter> agent;
    int state = animated;
    float ragdollToMotusBlendTime = 0.5f;
    float motusToGetUpTransitionTime = 0.05f;
    float ragdollingEndTime = -100;
    glm::vec3 ragdolledHipPosition{0.0f}, ragdolledHeadPosition{0.0f}, ragdolledFeetPosition{0.0f};
    std::vector<BodyPart> bodyParts;
    sl::Handle<sl::Animator> anim;

    void describe(sl::Describer& d) override;
    bool isRagdolled() const { return state != animated; }
    // Writing the ragdolled property; writes that do not fit the current state are ignored.
    void setRagdolled(bool value);
    void Backto();

protected:
    void start() override;
    void lateUpdate() override;

private:
    sl::Transform* bone(int humanBone) const;
    // Cleared every frame after animation.
    sl::AnimatorParameterId mGetUpFromBelly{"GetUpFromBelly"}, mGetUpFromBack{"GetUpFromBack"};
};

} // namespace game
