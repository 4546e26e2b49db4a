#include "game/player/Actionanim.h"

#include "game/player/Myplayer.h"
#include "game/player/TakedownTarget.h"
#include "game/player/checkclimb.h"
#include "game/player/distancecalculator.h"
#include "game/weapons/ActiveWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraOffset.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace game {

void Actionanim::describe(sl::Describer& d) {
    d.field("collid", collid);
    d.field("anim", anim);
    d.field("dive", dive);
    d.field("underwater", underwater);
    d.field("movement", movement);
    d.field("speed", speed, {-1000, 1000, "m/s"});
    d.field("climb", climb);
    d.field("grav", grav);
    d.field("wallhieght", wallhieght, {0, 100, "m"});
    d.field("offsetSit", offsetSit, {-100, 100, "m"});
    d.field("StealthKill", StealthKill);
    d.field("enemy", enemy);
    d.field("playerPos", playerPos);
    d.field("AttackPoint", AttackPoint);
    d.field("meleeparts", meleeparts);
    d.field("Camoffset", Camoffset);

    d.op("Walk", [this] { Walk(); });
    d.op("Jumb", [this] { Jumb(); });
    d.op("Crouch", [this] { Crouch(); });
    d.op("Crouchfree", [this] { Crouchfree(); });
    d.op("Climb", [this] { Climb(); });
    d.op("MeleAttack", [this] { MeleAttack(); });
    d.op("stopMeleAttack", [this] { stopMeleAttack(); });
    d.op("StealthAttack", [this] { StealthAttack(); });
    d.op("RootmotionOFF", [this] { RootmotionOFF(); });
    d.op("Movefor", [this] { Movefor(); });
}

void Actionanim::awake() { Instance = this; }

void Actionanim::onDestroy() {
    // The check keeps a dying object from clearing an Instance that a newer one has already taken
    // over.
    if (Instance == this) Instance = nullptr;
}

// Replaces whatever level data put into anim, with null if this object has no Animator.
void Actionanim::start() { anim = object().getComponent<sl::Animator>(); }

void Actionanim::update() {
    sl::Animator* a = anim.get();
    // 1. desktop climb key (C unless the player rebound it)
    if (scene().actions().down("Climb")) Climb();
    if (a) {
        // 2. the climb animation has started: the rise ends
        if (a->isInState(0, mStepUp) || a->isInState(0, mReachHigh) || a->isInState(0, mFClimb)) {
            a->setBool(mClimb, false);
            climb = false;
        }
        // 3. swimming parameters
        Myplayer* p = Myplayer::Instance;
        if (p && p->swimming) {
            a->setBool(mSwim, true);
            if (dive || underwater) {
                if (underwater) {
                    a->setBool(mDive, true);
                    a->setBool(mUpswim, p->swimup);
                } else {
                    // a swim button held at the surface: no rising, the dive flag stays as it was
                    a->setBool(mUpswim, false);
                }
            } else {
                a->setBool(mDive, false);
                a->setBool(mUpswim, false);
            }
        } else {
            a->setBool(mSwim, false);
        }
        // 4. height above the ground
        if (distancecalculator::instance) a->setFloat(mHieght, distancecalculator::instance->distan);
        // 5.
        if (a->isInState(0, mJumpStart)) a->setBool(mJumb, false);
        endAttackMotion(*a);
    }
    // 6. rising: one climb routine per climbing frame
    if (climb) {
        const int index = checkclimb::instance ? checkclimb::instance->index : 0;
        transform().translate(transform().up() * (wallhieght + float(index)) * scene().time().deltaTime(), sl::Space::World);
        startRoutine(climbRoutine());
    }
}

sl::Routine Actionanim::climbRoutine() {
    co_await sl::WaitForSeconds{0.3f};
    transform().translate(transform().forward() * 2.0f * scene().time().deltaTime(), sl::Space::World);
    co_await sl::WaitForSeconds{0.4f};
    if (collid) collid->isTrigger = false;
    grav = false;
    if (Myplayer::Instance && Myplayer::Instance->canvas) Myplayer::Instance->canvas->setEnabled(true);
}

void Actionanim::Walk() {
    if (!anim) return;
    anim->setBool(mRuuni, movement);
    anim->setFloat(mSpeed, speed);
}

void Actionanim::Jumb() {
    if (anim) anim->setBool("jumb", true);
    jump = true;
}

void Actionanim::Crouch() {
    Myplayer* p = Myplayer::Instance;
    // The animator's own flag decides the direction of the toggle, so without an Animator each
    // call takes the crouching branch.
    if (anim && anim->getBool("Crouch")) {
        anim->setBool("Crouch", false);
        if (p) p->crouch = false;
        if (collid) {
            // Centre and height change together so that the lower end stays near the object's
            // origin: 1.737 - 3.524 / 2 is -0.025 standing, and 1.3 - 2.6 / 2 is 0 crouched.
            collid->center = glm::vec3(0, 1.737f, 0);
            collid->height = 3.524f;
        }
        if (Camoffset && ActiveWeapon::Instance) Camoffset->offset = ActiveWeapon::Instance->tpscamoffset;
    } else {
        if (p) p->crouch = true;
        if (collid) {
            collid->center = glm::vec3(0, 1.3f, 0);
            collid->height = 2.6f;
        }
        if (Camoffset) Camoffset->offset = offsetSit;
        if (anim) anim->setBool("Crouch", true);
    }
}

// Drops the crouch flags alone and leaves collider and camera offset as they are.
void Actionanim::Crouchfree() {
    if (anim) anim->setBool("Crouch", false);
    if (Myplayer::Instance) Myplayer::Instance->crouch = false;
}

void Actionanim::Climb() {
    Myplayer* p = Myplayer::Instance;
    // Stays set until climbRoutine clears it, which needs update to see climb set at least once.
    grav = true;
    if (p && p->canvas) p->canvas->setEnabled(false);
    speed = 0;
    movement = false;
    if (anim) {
        // Written directly so that the walking animation stops now, without waiting for the next
        // Walk call.
        anim->setFloat("speed", 0);
        anim->setBool("RUUNi", false);
    }
    const int index = checkclimb::instance ? checkclimb::instance->index : 0;
    // A missing checkclimb counts as index 0. The rise speed in update jumps at this border: index
    // 3 gives 2 + 3 = 5, index 4 gives 3.5 + 4 = 7.5.
    if (index < 4) {
        wallhieght = 2;
    } else {
        wallhieght = 3.5f;
        if (p) p->IkSetup();
    }
    // As a trigger the capsule no longer pushes against the wall the body moves through.
    if (collid) collid->isTrigger = true;
    if (anim) anim->setBool("climb", true);
    climb = true;
}

void Actionanim::setMeleeParts(bool active) {
    // Touches at most the first three entries, and copes with a shorter list or empty handles.
    for (std::size_t i = 0; i < 3 && i < meleeparts.size(); ++i)
        if (sl::SceneObject* o = meleeparts[i].get()) o->setActive(active);
}

void Actionanim::MeleAttack() {
    if (StealthKill) {
        StealthAttack();
        if (TakedownTarget* e = enemy.get()) e->Attacked();
        return;
    }
    if (anim) {
        anim->applyRootMotion = true;
        anim->setInteger("Attackint", sl::Random::range(0, 3));
        anim->setTrigger("Attack");
    }
    setMeleeParts(true);
}

void Actionanim::stopMeleAttack() {
    if (anim) {
        anim->resetTrigger("Attack");
        // A takedown that has not started yet (the controller takes no transition while it
        // blends, as at the end of a climb) keeps its trigger: the player already stands at the
        // attack point and the enemy has been hit, and only its animation lets the player go.
        if (!mTakedownWaiting) anim->resetTrigger("Stealth");
    }
    setMeleeParts(false);
}

// The attack and takedown clips end their root motion with the RootmotionOFF event near their
// end. An attack that never plays (released while the controller blends) or is cut short
// before that event (swimming, a car seat) would leave it on, and the player would slide with
// every later clip: once no attack state plays and none is about to start, it ends here.
void Actionanim::endAttackMotion(sl::Animator& a) {
    const bool takedown = a.isInState(0, mTakedownState);
    if (takedown) mTakedownWaiting = false;
    if (!a.applyRootMotion) return;
    if (takedown || a.isInState(0, mAttack0) || a.isInState(0, mAttack1) || a.isInState(0, mAttack2)) return;
    if (a.getBool(mAttack) || a.getBool(mStealth)) return;
    mTakedownWaiting = false;
    RootmotionOFF();
}

void Actionanim::StealthAttack() {
    if (Myplayer::Instance) Myplayer::Instance->DontMove = true;
    if (sl::SceneObject* ap = AttackPoint.get()) {
        transform().setRotation(ap->transform().rotation());
        if (sl::SceneObject* pp = playerPos.get()) pp->transform().setPosition(ap->transform().position());
    }
    if (anim) {
        anim->applyRootMotion = true;
        anim->setTrigger("Stealth");
        mTakedownWaiting = true;
    }
}

void Actionanim::RootmotionOFF() {
    if (anim) anim->applyRootMotion = false;
    if (Myplayer::Instance) Myplayer::Instance->DontMove = false;
}

void Actionanim::onTriggerEnter(sl::Component& other) {
    if (!other.object().compareTag("Enemy")) return;
    // Every enemy volume is meant to carry the takedown target; one that does not is skipped
    // instead of being remembered as a target without an attack point.
    TakedownTarget* target = other.object().getComponent<TakedownTarget>();
    if (!target) return;
    StealthKill = true;
    enemy = target;
    AttackPoint = target->attackPoint;
}

void Actionanim::onTriggerExit(sl::Component& other) {
    // The enemy and AttackPoint handles keep their last values; StealthKill is what MeleAttack
    // checks.
    if (other.object().compareTag("Enemy")) StealthKill = false;
}

} // namespace game
