#include "game/ai/AiReload.h"

#include "game/ai/WeaponIK.h"
#include "game/flow/DestroyObject.h"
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
    d.field("relod", relod);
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
    RaycastWeapon* w = weapon.get();
    if (!w || w->ammoCount > 0 || relod != 0) return;
    if (WeaponIK* ik = weaponIK.get()) ik->weight = 0;
    if (sl::Animator* a = rigControlleer.get()) a->setTrigger("Reload");
    relod = 1;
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
    sl::SceneObject& copy = scene().instantiate(*mag, m.position(), m.rotation());
    copy.transform().setLocalScale(m.lossyScale());
    if (sl::SceneObject* hand = leftHand.get()) copy.transform().setParent(&hand->transform(), true);
    magazineHand = &copy;
    mag->setActive(false);
}

void AiReload::DropMagazine() {
    sl::SceneObject* inHand = magazineHand.get();
    if (!inHand) return;
    sl::Transform& h = inHand->transform();
    sl::SceneObject& spent = scene().instantiate(*inHand, h.position(), h.rotation());
    spent.transform().setLocalScale(h.lossyScale());
    spent.addComponent<sl::RigidBody>();
    if (!spent.getComponent<sl::BoxCollider>()) spent.addComponent<sl::BoxCollider>();
    spent.addComponent<DestroyObject>(); // falls and is gone 5 s later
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
    if (sl::SceneObject* inHand = magazineHand.get()) scene().destroy(*inHand);
    magazineHand = nullptr;
    if (sl::Animator* a = rigControlleer.get()) a->resetTrigger("Reload");
    if (WeaponIK* ik = weaponIK.get()) ik->weight = 1;
    relod = 0;
}

} // namespace game
