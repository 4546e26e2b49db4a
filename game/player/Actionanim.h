#pragma once

#include "engine/anim/AnimatorParameterId.h"
#include "engine/anim/AnimatorStateId.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class Animator;
class CapsuleCollider;
class CameraOffset;
} // namespace sl

namespace game {

class TakedownTarget;

// The player's action animations: walking parameters, crouch, jump, climbs, melee and the
// stealth takedown. While an action moves the body, `grav` suspends physics and walking.
class Actionanim : public sl::Behaviour {
    SL_COMPONENT(Actionanim)
public:
    static inline Actionanim* Instance = nullptr;

    sl::Handle<sl::CapsuleCollider> collid;
    sl::Handle<sl::Animator> anim;
    bool dive = false;
    bool underwater = false;
    bool movement = false;
    float speed = 0;
    bool climb = false;
    bool grav = false;
    float wallhieght = 2;
    glm::vec3 offsetSit{0.0f};
    bool StealthKill = false;
    sl::Handle<TakedownTarget> enemy;
    sl::Handle<sl::SceneObject> playerPos;
    sl::Handle<sl::SceneObject> AttackPoint;
    std::vector<sl::Handle<sl::SceneObject>> meleeparts;
    sl::Handle<sl::CameraOffset> Camoffset;
    bool jump = false; // set by Jumb(), cleared by the ledge placement; nothing reads it

    void describe(sl::Describer& d) override;

    void Walk();
    void Jumb();
    void Crouch();
    void Crouchfree();
    void Climb();
    void MeleAttack();
    void stopMeleAttack();
    void StealthAttack();
    void RootmotionOFF();
    void Movefor() {}

protected:
    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;

private:
    sl::Routine climbRoutine();
    void setMeleeParts(bool active);
    void endAttackMotion(sl::Animator& a);
    // A takedown has been started (the player stands at the attack point, the enemy has been
    // hit) and the animation has not reached "Takedown" yet: its trigger must stay set.
    bool mTakedownWaiting = false;
    // The parameters set every frame, resolved once per controller.
    sl::AnimatorParameterId mClimb{"climb"}, mSwim{"Swim"}, mDive{"Dive"}, mUpswim{"Upswim"}, mHieght{"hieght"},
        mJumb{"jumb"}, mRuuni{"RUUNi"}, mSpeed{"speed"}, mAttack{"Attack"}, mStealth{"Stealth"};
    // The states tested every frame.
    sl::AnimatorStateId mStepUp{"stepup"}, mReachHigh{"ReachHigh"}, mFClimb{"FClimb"}, mJumpStart{"JumpStart"},
        mTakedownState{"Takedown"}, mAttack0{"Attack0"}, mAttack1{"Attack1"}, mAttack2{"Attack2"};
};

} // namespace game
