#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameterId.h"
#include "engine/anim/AnimatorStateId.h"
#include "engine/anim/HumanBone.h"
#include "engine/anim/Pose.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class Behaviour;
class Humanoid;

// What a layer is playing. During a transition this is the destination state.
struct AnimatorStateInfo {
    std::string name;          // "" when the layer does not exist
    float normalizedTime = 0;  // passes of the state: 0 at its start, 1 at its end; keeps rising past 1
    float length = 0;          // seconds of one pass at speed 1
    bool loop = false;
    bool isName(const std::string& n) const { return !name.empty() && name == n; }
};

// The animation controller of a character (or of any animated object). Each frame the
// AnimationSystem (frame step 6, after the routines) advances its layers: transitions, then
// time (scaled frame time x speed x the state's speed), firing the states' events through
// Behaviour::onAnimationEvent(text) on every active behaviour of this object; then it poses the
// Humanoid on this object (or the first one below it), runs Behaviour::onAnimatorIK(layer) for
// the layers with an IK pass and solves the hand and foot goals.
// Disabled: nothing advances, no event fires, the pose stays as it is.
// Per layer and frame: when no blend runs, the first transition whose conditions hold (exit times
// read against the time reached by the previous frame) switches to its destination at once and
// consumes the triggers it tests; a blend (duration > 0) runs both states for its duration and
// fires the events of both; no other transition starts during a blend (play() cancels it). An
// event fires when the frame's time span [previous, now) covers its time, once per pass (a
// looping state fires it on every pass, also several passes in one long frame); the events are
// delivered after every layer has advanced, before the pose.
class Animator : public Component {
    SL_COMPONENT(Animator)
public:
    std::string controller; // controller file under the data folder, e.g. "anim/player.json"
    bool applyRootMotion = false; // moves this object forward by the states' root speed
    float speed = 1.0f;           // playback multiplier, >= 0

    void describe(Describer& d) override;

    // Uses a controller made in code (tests, tools); resets parameters and states.
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const { return mController.get(); }
    bool hasController() const { return mController != nullptr; }

    // Parameters by name. An unknown name or a mismatched type does nothing but write one log line
    // (once per name); getters then return 0/false. NaN and infinite floats are refused.
    void setBool(const std::string& name, bool v);
    void setFloat(const std::string& name, float v);
    void setInteger(const std::string& name, int v);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getBool(const std::string& name) const;
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;
    bool hasParameter(const std::string& name) const;
    // The same for a name resolved once (see AnimatorParameterId); the same checks and log lines.
    void setBool(AnimatorParameterId& id, bool v);
    void setFloat(AnimatorParameterId& id, float v);
    void setInteger(AnimatorParameterId& id, int v);
    bool getBool(AnimatorParameterId& id) const;

    // Jumps to a state now, without a blend; normalizedTime is where it starts (0..; a value past
    // 1 on a looping state wraps). layer -1 (the default): the first layer that has the state, so
    // that a state on an upper-body layer plays without its caller knowing the layer. An unknown
    // state or layer writes a log line and changes nothing.
    void play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    bool hasState(int layer, const std::string& state) const;

    AnimatorStateInfo getCurrentStateInfo(int layer) const;
    // Whether the layer plays the state now (during a transition: its destination), as
    // getCurrentStateInfo(layer).isName(name) says, for a name resolved once (see AnimatorStateId).
    // False without a controller, for a layer it does not have, or a state that layer lacks.
    bool isInState(int layer, AnimatorStateId& id) const;
    bool isInTransition(int layer) const;
    int layerCount() const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float w);

    // The humanoid bone's transform, or nullptr when there is no skeleton.
    Transform* getBoneTransform(HumanBone b) const;
    Humanoid* humanoid() const;

    // IK goals, world space. Set them in onAnimatorIK: at the start of each IK pass every goal is
    // reset to the animated position and rotation of its hand or foot with weights 0.
    void setIKPosition(AvatarIKGoal g, const glm::vec3& p);
    void setIKRotation(AvatarIKGoal g, const glm::quat& q);
    void setIKPositionWeight(AvatarIKGoal g, float w);
    void setIKRotationWeight(AvatarIKGoal g, float w);
    glm::vec3 getIKPosition(AvatarIKGoal g) const;
    glm::quat getIKRotation(AvatarIKGoal g) const;
    float getIKPositionWeight(AvatarIKGoal g) const;
    float getIKRotationWeight(AvatarIKGoal g) const;

    // One animation step (the AnimationSystem calls it); dt in scaled seconds.
    void advance(float dt);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct LayerState {
        int state = 0;
        double time = 0;     // normalised
        double lastTime = 0; // normalised, before the last advance
        int prevState = -1;  // source of a running transition
        double prevTime = 0;
        float blendElapsed = 0, blendDuration = 0;
        float weight = 1;
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0;
    };
    struct PendingEvent {
        const std::string* name;
    };

    bool ensureController();
    int param(const std::string& name, AnimatorParameterType t, bool setter) const;
    int param(AnimatorParameterId& id, AnimatorParameterType t) const;
    const AnimatorTransition* pickTransition(int layer);
    bool conditionsHold(const AnimatorTransition& t) const;
    void advanceLayer(int layer, float dt);
    void advanceState(const AnimatorState& s, double& time, double dt);
    struct BlendPick {
        int a = 0, b = 0;
        float w = 0;
    };
    void collectEvents(const std::vector<AnimationEventKey>& events, bool loop, double from, double to);
    BlendPick pickMotions(const AnimatorState& s) const;
    float stateLength(const AnimatorState& s) const;
    float stateRootSpeed(const AnimatorState& s) const;
    void evaluate(const AnimatorState& s, double time, Pose& out) const;
    void poseAndIK();
    void dispatchEvents();

    std::shared_ptr<const AnimatorController> mController;
    std::vector<float> mParams;
    std::vector<LayerState> mLayers;
    std::array<Goal, kAvatarIKGoalCount> mGoals;
    std::vector<PendingEvent> mPending;
    std::vector<Behaviour*> mHookTargets;
    mutable std::vector<std::string> mWarned;
    mutable Handle<Humanoid> mHumanoid;
    std::string mFailedPath; // the controller path that failed to load (not retried)
    mutable long mHumanoidSearchFrame = -1;
    bool mRegistered = false;
};

} // namespace sl
