#include "game/player/FirstPersonHands.h"

#include "engine/anim/BoneShape.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/scene/Scene.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

namespace game {

void FirstPersonHands::describe(sl::Describer& d) {
    d.field("player", player);
    d.field("fpsCamera", fpsCamera);
    d.field("rightHand", rightHand, {-10, 10, "m"});
    d.field("leftHand", leftHand, {-10, 10, "m"});
}

void FirstPersonHands::start() { build(); }

void FirstPersonHands::build() {
    Myplayer* p = player.get();
    sl::SceneObject* cam = fpsCamera.get();
    if (!p || !cam) return;
    sl::Humanoid* body = p->object().getComponent<sl::Humanoid>();
    if (!body || !body->ensureSkeleton()) return;
    using B = sl::HumanBone;
    sl::SceneObject& arms = scene().createObject("FirstPersonArms", &p->transform());
    sl::Rig& rig = arms.addComponent<sl::Rig>();
    rig.weight = 0.0f;
    mRig = &rig;
    auto arm = [&](B upper, B lower, B hand, const char* name, const glm::vec3& at, float side) {
        sl::Transform* u = body->bone(upper);
        sl::Transform* l = body->bone(lower);
        sl::Transform* h = body->bone(hand);
        if (!u || !l || !h) return sl::Handle<sl::SceneObject>();
        sl::SceneObject& target = scene().createObject(name, &cam->transform());
        target.transform().setLocalPosition(at);
        // The elbows bend down and out, as when holding a gun.
        sl::SceneObject& hint = scene().createObject(std::string(name) + "Elbow", &cam->transform());
        hint.transform().setLocalPosition({side * 0.7f, -0.8f, 0.3f});
        auto& ik = arms.addComponent<sl::TwoBoneIKConstraint>();
        ik.root = &u->object();
        ik.mid = &l->object();
        ik.tip = &h->object();
        ik.target = &target;
        ik.hint = &hint;
        ik.targetRotationWeight = 0.0f;
        return sl::Handle<sl::SceneObject>(&target);
    };
    mRightTarget = arm(B::RightUpperArm, B::RightLowerArm, B::RightHand, "RightHandView", rightHand, 1.0f);
    mLeftTarget = arm(B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, "LeftHandView", leftHand, -1.0f);
    if (sl::Transform* head = body->bone(B::Head)) mHead = head->object().getComponent<sl::BoneShape>();
    if (sl::Transform* neck = body->bone(B::Neck)) mNeck = neck->object().getComponent<sl::BoneShape>();
}

void FirstPersonHands::showHead(bool on) {
    if (on == mHeadShown) return;
    mHeadShown = on;
    if (sl::BoneShape* h = mHead.get()) h->setEnabled(on);
    if (sl::BoneShape* n = mNeck.get()) n->setEnabled(on);
}

void FirstPersonHands::update() {
    Myplayer* p = player.get();
    const bool fps = p && p->Fps && !p->dead;
    if (sl::Rig* rig = mRig.get()) rig->weight = fps ? 1.0f : 0.0f;
    if (!fps || !holdGun()) {
        if (sl::SceneObject* t = mRightTarget.get()) t->transform().setLocalPosition(rightHand);
        if (sl::SceneObject* t = mLeftTarget.get()) t->transform().setLocalPosition(leftHand);
    }
    showHead(!fps);
}

bool FirstPersonHands::holdGun() {
    const ActiveWeapon* w = ActiveWeapon::Instance;
    RaycastWeapon* gun = w ? w->GetActiveweapon() : nullptr;
    if (!gun || !gun->Active) return false;
    sl::Transform& g = gun->transform();
    const sl::Transform* grip = g.find("Grip");
    const sl::Transform* front = g.find("Handguard");
    if (!front) front = g.find("Frame");
    // The right hand closes round the grip from the side the eye sees (the gun is held right of
    // the eye), the left under the handguard; a left hand that cannot reach that far stretches
    // towards it and supports the gun further back.
    const glm::vec3 down = g.rotation() * glm::vec3(0, -1, 0);
    const glm::vec3 thumbSide = g.rotation() * glm::vec3(-0.05f, 0, 0);
    const glm::vec3 right = (grip ? grip->position() : g.position()) + thumbSide;
    const glm::vec3 left = front ? front->position() + down * 0.06f : g.transformPoint({0, -0.05f, 0.45f});
    if (sl::SceneObject* t = mRightTarget.get()) t->transform().setPosition(right);
    if (sl::SceneObject* t = mLeftTarget.get()) t->transform().setPosition(left);
    return true;
}

} // namespace game
