/*
 * Reloads the active gun in step with an animation. update or ReloadWep sets the rig's trigger,
 * and the animation's events come back through OnAnimationEvent, meant to run as detach, drop,
 * refill and attach. magazineHand carries the visible copy from one step to the next. Ammunition
 * moves only in the attach step, so a reload cut short before it leaves the counts unchanged.
 */
#include "game/weapons/ReloadWeapon.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/AmmoWidget.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/WeaponAnimationEvents.h"
#include "game/weapons/WeaponSound.h"
#include "game/flow/DestroyObject.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

void ReloadWeapon::describe(sl::Describer& d) {
    d.field("rigControlleer", rigControlleer);
    d.field("animationEvents", animationEvents);
    d.field("activeWeapon", activeWeapon);
    d.field("leftHand", leftHand);
    d.field("Ammo5mm", Ammo5mm, {0, 1000000000});
    d.field("Ammo7mm", Ammo7mm, {0, 1000000000});
    d.field("Ammo9mm", Ammo9mm, {0, 1000000000});
    d.field("AmmoSnip", AmmoSnip, {0, 1000000000});
    d.field("totalammo", totalammo, {0, 2147483647});
    d.field("ammoWidget", ammoWidget);
    d.field("scopeon", scopeon);
    d.field("relod", relod, {0, 1});
    d.field("magazineHand", magazineHand);
    d.op("OnAnimationEvent", [this](const std::string& e) { OnAnimationEvent(e); });
    d.op("ReloadWep", [this] { ReloadWep(); });
    d.op("ReloadScope", [this] { ReloadScope(); });
}

// Returns a pointer so that callers can both read and lower the reserve. An unknown type gives
// null, which they must check.
int* ReloadWeapon::reserveFor(int ammotype) {
    switch (ammotype) {
    case 0: return &Ammo7mm;
    case 1: return &Ammo5mm;
    case 2: return &Ammo9mm;
    case 3: return &AmmoSnip;
    default: return nullptr;
    }
}

// The cast only reuses the switch above; the result goes out as a pointer to const.
const int* ReloadWeapon::reserveFor(int ammotype) const { return const_cast<ReloadWeapon*>(this)->reserveFor(ammotype); }

void ReloadWeapon::awake() {
    // A negative reserve in the level data is read as none, with a line saying so.
    const char* names[4] = {"Ammo7mm", "Ammo5mm", "Ammo9mm", "AmmoSnip"};
    // The names stand in the order of reserveFor's cases, and for 0 to 3 the pointer is never
    // null.
    for (int k = 0; k < 4; ++k)
        if (int* r = reserveFor(k); *r < 0) {
            sl::Log::write("ReloadWeapon: " + object().path() + ": " + names[k] + " " + std::to_string(*r) +
                           " is negative; read as 0");
            *r = 0;
        }
}

void ReloadWeapon::start() {
    if (WeaponAnimationEvents* e = animationEvents.get())
        mListener = e->weaponAnimationEvent.addListener([this](const std::string& name) { OnAnimationEvent(name); });
}

void ReloadWeapon::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "detach_magazine") DetachMagazine();
    else if (eventName == "drop_magazine") DropMagazine();
    else if (eventName == "refill_magazine") RefillMagazine();
    else if (eventName == "attach_magazine") AtttachMagazine();
}

// Without the reserve only the magazine count is redrawn, as while firing. With it, totalammo must
// already hold the gun's own reserve. The Secondary test goes by slot kind and the other two by
// player slot, so they do not exclude each other.
void ReloadWeapon::refreshCounters(const RaycastWeapon& w, bool withReserve) {
    AmmoWidget* a = ammoWidget.get();
    if (!a) return;
    if (w.indexofWeapon == 0) {
        if (withReserve) a->ReloadRefreshP(w.ammoCount, totalammo);
        else a->RefreshP(w.ammoCount);
    }
    if (w.weaponSlot == ActiveWeapon::Secondary) a->RefreshS(w.ammoCount);
    if (w.indexofWeapon == 2) {
        if (withReserve) a->ReloadRefreshP2(w.ammoCount, totalammo);
        else a->RefreshP2(w.ammoCount);
    }
}

void ReloadWeapon::update() {
    ActiveWeapon* aw = activeWeapon.get();
    RaycastWeapon* w = aw ? aw->GetActiveweapon() : nullptr;
    if (!w) return;
    // An empty magazine passes this test on every frame until the attach step fills it, so the
    // trigger is set repeatedly.
    if (scene().actions().down("Reload") || w->ammoCount <= 0) { // R unless rebound
        const int* r = reserveFor(w->Ammotype);
        if (r && *r != 0)
            if (sl::Animator* rig = rigControlleer.get()) rig->setTrigger("reload_weapon");
        // relod limits this to one Scope call until AtttachMagazine clears it; scopeon makes that
        // method call Scope again.
        if (aw->scoped && relod == 0) {
            aw->Scope();
            scopeon = true;
            relod = 1;
        }
    }
    if (w->isFiring) refreshCounters(*w, false);
}

// Starts the same animation on request, but leaves the scope without setting scopeon or relod.
void ReloadWeapon::ReloadWep() {
    ActiveWeapon* aw = activeWeapon.get();
    RaycastWeapon* w = aw ? aw->GetActiveweapon() : nullptr;
    if (!w) return;
    const int* r = reserveFor(w->Ammotype);
    if (!r || *r == 0) return;
    if (sl::Animator* rig = rigControlleer.get()) rig->setTrigger("reload_weapon");
    if (aw->scoped) aw->Scope();
}

void ReloadWeapon::DetachMagazine() {
    ActiveWeapon* aw = activeWeapon.get();
    RaycastWeapon* w = aw ? aw->GetActiveweapon() : nullptr;
    if (!w) return;
    if (WeaponSound* s = w->sound.get()) s->AttachMag(); // the two magazine clips are used crosswise
    if (sl::SceneObject* mag = w->magazine.get()) {
        sl::SceneObject& copy = scene().instantiate(*mag, mag->transform().position(), mag->transform().rotation());
        // World scale is set before parenting, and the parenting then keeps the world pose, so the
        // copy matches the magazine in size. A magazine scaled 0.1 on a gun scaled 2 needs 0.2
        // here.
        copy.transform().setLocalScale(mag->transform().lossyScale());
        if (sl::SceneObject* hand = leftHand.get()) copy.transform().setParent(&hand->transform(), true);
        copy.setActive(true);
        magazineHand = &copy;
        mag->setActive(false);
    }
}

void ReloadWeapon::DropMagazine() {
    sl::SceneObject* held = magazineHand.get();
    if (!held) return;
    sl::Transform& t = held->transform();
    sl::SceneObject& dropped = scene().instantiate(*held, t.position(), t.rotation());
    dropped.transform().setLocalScale(t.lossyScale());
    dropped.setActive(true);
    dropped.addComponent<sl::BoxCollider>().size = glm::vec3(1.0f); // the magazine model is a scaled unit box
    dropped.addComponent<sl::RigidBody>().mass = 0.3f;
    dropped.addComponent<DestroyObject>();
    // Only hidden, because RefillMagazine shows the same object again as the fresh magazine.
    held->setActive(false);
}

void ReloadWeapon::RefillMagazine() {
    if (sl::SceneObject* held = magazineHand.get()) held->setActive(true);
}

void ReloadWeapon::AtttachMagazine() {
    ActiveWeapon* aw = activeWeapon.get();
    RaycastWeapon* w = aw ? aw->GetActiveweapon() : nullptr;
    if (!w) return;
    if (WeaponSound* s = w->sound.get()) s->MagDetach();
    if (sl::SceneObject* mag = w->magazine.get()) mag->setActive(true);
    if (sl::SceneObject* held = magazineHand.get()) scene().destroy(*held);
    // With the handle cleared, a drop or refill event without a new detach does nothing.
    magazineHand = nullptr;
    if (int* r = reserveFor(w->Ammotype)) {
        // Rounds left in the gun are kept. With a clip of 30, 12 left and 50 in reserve the sum is
        // 62: the gun gets 30 and the reserve keeps 32. With 10 in reserve the sum is 22, which
        // all goes into the gun. Two counts at their described limit of 1000000000 still fit a
        // 32-bit int.
        const int sum = *r + w->ammoCount;
        if (sum > w->clipSize) {
            w->ammoCount = w->clipSize;
            *r = sum - w->clipSize;
        } else {
            w->ammoCount = sum;
            *r = 0;
        }
        // Must precede refreshCounters, which shows this number.
        totalammo = *r;
    }
    // Clears a trigger that update set again during the animation, which could otherwise start a
    // second reload.
    if (sl::Animator* rig = rigControlleer.get()) rig->resetTrigger("reload_weapon");
    refreshCounters(*w, true);
    if (scopeon && aw->GetActiveweapon()) aw->Scope();
    relod = 0;
}

} // namespace game
