#include "game/ai/AiReload.h"

#include "game/ai/WeaponIK.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace game {

void AiReload::describe(sl::Describer& d) {
    d.field("rigControlleer", rigControlleer);
    d.field("weapon", weapon);
    d.field("leftHand", leftHand);
    d.field("weaponIK", weaponIK);
    d.field("relod", relod, {0, 1});
    d.field("magazineHand", magazineHand);
    d.op("OnAnimationEvent", [this](const std::string& e) { OnAnimationEvent(e); });
}

void AiReload::start() {
    weaponIK = object().getComponent<WeaponIK>();
    // The skeleton is built at run time, so level data may not reach the hand: take the
    // character's own left hand then.
    if (!leftHand)
        if (sl::Animator* a = object().getComponentInChildren<sl::Animator>())
            if (sl::Transform* hand = a->getBoneTransform(sl::HumanBone::LeftHand)) leftHand = &hand->object();
}

void AiReload::update() {
    const float now = scene().time().time();
    for (Spent& s : mSpent)
        if (sl::SceneObject* o = s.object.get(); o && o->activeSelf() && now >= s.goneAt) o->setActive(false);
    RaycastWeapon* w = weapon.get();
    if (!w || w->ammoCount > 0 || relod != 0) return;
    if (WeaponIK* ik = weaponIK.get()) ik->weight = 0;
    if (sl::Animator* a = rigControlleer.get()) a->setTrigger("Reload");
    relod = 1;
}

void AiReload::onDestroy() {
    // The copies are objects of their own: they go with the soldier.
    if (sl::SceneObject* o = mHandCopy.get()) scene().destroy(*o);
    for (Spent& s : mSpent)
        if (sl::SceneObject* o = s.object.get()) scene().destroy(*o);
}

void AiReload::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "detach_magazine") DetachMagazine();
    else if (eventName == "drop_magazine") DropMagazine();
    else if (eventName == "refill_magazine") RefillMagazine();
    else if (eventName == "attach_magazine") AtttachMagazine();
}

void AiReload::DetachMagazine() {
    RaycastWeapon* w = weapon.get();
    sl::SceneObject* mag = w ? w->magazine.get() : nullptr;
    if (!mag) return;
    sl::Transform& m = mag->transform();
    sl::SceneObject* copy = mHandCopy.get();
    if (copy && mHandSource.get() == mag) { // the copy of this magazine from an earlier reload
        copy->transform().setParent(nullptr, false);
        copy->transform().setPositionAndRotation(m.position(), m.rotation());
        copy->setActive(true);
    } else {
        if (copy) scene().destroy(*copy);
        copy = &scene().instantiate(*mag, m.position(), m.rotation());
        mHandCopy = copy;
        mHandSource = mag;
    }
    copy->transform().setLocalScale(m.lossyScale());
    if (sl::SceneObject* hand = leftHand.get()) copy->transform().setParent(&hand->transform(), true);
    magazineHand = copy;
    mag->setActive(false);
}

void AiReload::DropMagazine() {
    sl::SceneObject* inHand = magazineHand.get();
    if (!inHand) return;
    sl::Transform& h = inHand->transform();
    // The spent copy that has lain longest, or a new one while fewer than three lie about.
    Spent* slot = &mSpent[0];
    for (Spent& s : mSpent) {
        if (!s.object) {
            slot = &s;
            break;
        }
        if (s.goneAt < slot->goneAt) slot = &s;
    }
    sl::SceneObject* spent = slot->object.get();
    if (spent) {
        spent->setActive(false); // leaves the physics world, to enter it again where it is put
        spent->transform().setPositionAndRotation(h.position(), h.rotation());
        spent->transform().setLocalScale(h.lossyScale());
        if (sl::RigidBody* rb = spent->getComponent<sl::RigidBody>()) {
            rb->setVelocity(glm::vec3(0.0f));
            rb->setAngularVelocity(glm::vec3(0.0f));
        }
        spent->setActive(true);
    } else {
        spent = &scene().instantiate(*inHand, h.position(), h.rotation());
        spent->transform().setLocalScale(h.lossyScale());
        spent->addComponent<sl::RigidBody>();
        if (!spent->getComponent<sl::BoxCollider>()) spent->addComponent<sl::BoxCollider>();
        slot->object = spent;
    }
    slot->goneAt = scene().time().time() + 5.0f; // falls and is gone 5 s later
    inHand->setActive(false);
}

void AiReload::RefillMagazine() {
    if (sl::SceneObject* inHand = magazineHand.get()) inHand->setActive(true);
}

void AiReload::AtttachMagazine() {
    // The gun is refilled even when it has no magazine model to move about; the model steps
    // are skipped then.
    if (RaycastWeapon* w = weapon.get()) {
        w->ammoCount = w->clipSize;
        if (sl::SceneObject* mag = w->magazine.get()) mag->setActive(true);
    }
    if (sl::SceneObject* inHand = magazineHand.get()) inHand->setActive(false); // kept for the next reload
    magazineHand = nullptr;
    if (sl::Animator* a = rigControlleer.get()) a->resetTrigger("Reload");
    if (WeaponIK* ik = weaponIK.get()) ik->weight = 1;
    relod = 0;
}

} // namespace game
