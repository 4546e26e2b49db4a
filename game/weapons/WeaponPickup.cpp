/*
 * Makes copies of gun templates and gives them to characters by two routes. Walking into the
 * volume hands over template 0, to a WeaponTaker through takeGun or to the player through
 * ActiveWeapon; the chooser's handler equips the player with the template it names. A count of
 * colliders per character makes one walk-in yield one gun, however many colliders the body has.
 */
#include "game/weapons/WeaponPickup.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/WeaponTaker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
// The character a collider belongs to: the nearest object above it with a weapon holder.
sl::SceneObject* characterOf(sl::Component& collider) {
    // A WeaponTaker anywhere above the collider wins over an ActiveWeapon, even a nearer one. Null
    // means the collider belongs to no character and is ignored.
    if (auto* w = collider.object().getComponentInParent<WeaponTaker>()) return &w->object();
    if (auto* w = collider.object().getComponentInParent<ActiveWeapon>()) return &w->object();
    return nullptr;
}

// Puts the generation in the high 32 bits and the index in the low 32, so handles that share an
// index but differ in generation get different keys.
std::uint64_t keyOf(const sl::SceneObject& o) {
    const auto id = o.handleId();
    return (std::uint64_t(id.generation) << 32) | id.index;
}

// The player's weapon manager equips through its Equip(gun) once weapon slots exist.
template <class W>
bool equipPlayer(W& manager, RaycastWeapon* gun) {
    // The test depends on W, so a manager type without Equip still compiles and yields false; the
    // caller then destroys the copy.
    if constexpr (requires { manager.Equip(gun); }) {
        manager.Equip(gun);
        return true;
    } else {
        return false;
    }
}
} // namespace

void WeaponPickup::describe(sl::Describer& d) {
    d.field("weaponTemplates", weaponTemplates);
    d.field("playe", playe);
    d.field("Primweapon", Primweapon);
    d.field("weaponIMG", weaponIMG);
    d.field("Weaponlist", Weaponlist);
    d.field("handedOut", handedOut, {0, 1000000});
    d.op("HandleInputData", [this](int v) { HandleInputData(v); });
}

void WeaponPickup::start() {
    if (weaponTemplates.empty() || !weaponTemplates[0]) {
        sl::Log::write("WeaponPickup " + object().path() + ": no gun template; it hands out nothing");
    }
}

// Null for an index past the list or an empty entry. The copy appears at the template's own
// position and rotation.
RaycastWeapon* WeaponPickup::copyOf(std::size_t index) {
    if (index >= weaponTemplates.size()) return nullptr;
    RaycastWeapon* t = weaponTemplates[index].get();
    if (!t) return nullptr;
    sl::Transform& tt = t->transform();
    sl::SceneObject& copy = scene().instantiate(t->object(), tt.position(), tt.rotation());
    ++handedOut;
    return copy.getComponent<RaycastWeapon>();
}

void WeaponPickup::onTriggerEnter(sl::Component& other) {
    sl::SceneObject* who = characterOf(other);
    // The post-increment yields the old count: the first collider sees 0 and goes on, the second
    // sees 1 and stops. The null test must stay first, as keyOf needs a character.
    if (!who || mInside[keyOf(*who)]++ > 0) return;
    if (auto* taker = who->getComponent<WeaponTaker>()) {
        if (RaycastWeapon* gun = copyOf(0)) taker->takeGun(*gun);
    } else if (auto* manager = who->getComponent<ActiveWeapon>()) {
        if (RaycastWeapon* gun = copyOf(0))
            if (!equipPlayer(*manager, gun)) scene().destroy(gun->object()); // no slots to take it
    }
}

void WeaponPickup::onTriggerExit(sl::Component& other) {
    sl::SceneObject* who = characterOf(other);
    if (!who) return;
    auto it = mInside.find(keyOf(*who));
    // Dropping the entry at zero makes the next entering collider count as a new walk-in.
    if (it != mInside.end() && --it->second <= 0) mInside.erase(it);
}

void WeaponPickup::HandleInputData(int value) {
    if (value < 0 || value > 2) return;
    sl::SceneObject* p = playe.get();
    auto* manager = p ? p->getComponent<ActiveWeapon>() : nullptr;
    if (!manager) return;
    // This route ignores mInside, so each valid choice makes another copy.
    if (RaycastWeapon* gun = copyOf(std::size_t(value))) {
        if (!equipPlayer(*manager, gun)) scene().destroy(gun->object());
        if (sl::Image* img = Primweapon.get(); img && std::size_t(value) < weaponIMG.size()) img->sprite = weaponIMG[value];
    }
}

} // namespace game
