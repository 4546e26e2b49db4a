/*
 * Drops or uses up one inventory entry and keeps the world, the inventory manager and the weapon
 * slots in step. RemovefromInentory spawns pickups from a template chosen by item id, tells the
 * manager, empties the gun slot if need be and finally destroys the entry. UsedMedic spends one
 * unit and destroys the entry when none is left. Both reach the manager through its static
 * Instance, and awake wires the drop button to the first.
 */
#include "game/inventory/InventoryItemControl.h"

#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemLibrary.h"
#include "game/inventory/ShowItem.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace game {

void InventoryItemControl::describe(sl::Describer& d) {
    d.field("item", item);
    d.field("player", player);
    d.field("Uiobj", Uiobj);
    d.field("slotno", slotno, {0, 10000});
    d.field("Qty", Qty, {0, 1000000000});
    d.field("Equipbutton", Equipbutton);
    d.field("removebutton", removebutton);
    d.op("RemovefromInentory", [this] { RemovefromInentory(); });
    d.op("UsedMedic", [this] { UsedMedic(); });
}

const Item* InventoryItemControl::record() const { return ItemLibrary::get(item); }

void InventoryItemControl::awake() {
    // Keeps a repeated awake from adding the listeners twice, which would run the drop twice per
    // click.
    if (mWired) return;
    mWired = true;
    if (!Equipbutton) Equipbutton = object().getComponent<sl::Button>();
    // The entry's own button does nothing yet; the drop button drops.
    if (sl::Button* b = Equipbutton.get()) b->onClick.addListener([] {});
    if (sl::Button* b = removebutton.get()) {
        // The listener holds a handle instead of `this`, so a click after the entry is gone finds
        // null and does nothing.
        sl::Handle<InventoryItemControl> self = this;
        b->onClick.addListener([self] {
            if (InventoryItemControl* c = self.get()) c->RemovefromInentory();
        });
    }
}

void InventoryItemControl::RemovefromInentory() {
    const Item* it = record();
    InventoryManager* inv = InventoryManager::Instance;
    if (!it || !inv) {
        // A gun's entry without a record or an inventory still gives up its slot.
        if (ActiveWeapon* aw = ActiveWeapon::Instance; aw && (aw->Weaponone.get() == &object() || aw->weapontwo.get() == &object())) {
            if (aw->Weaponone.get() == &object()) aw->DropWeaponslot1();
            else aw->DropWeaponslot2();
            if (!object().destroyed()) scene().destroy(object());
        }
        return;
    }
    const sl::SceneObject* tpl = nullptr;
    // Templates start at item id 2, so id 2 takes index 0 and id 5 index 3. With any other id
    // `tpl` stays null and spawn does nothing, though the entry is still removed.
    if (it->id >= 2 && std::size_t(it->id - 2) < inv->pickupTemplates.size()) tpl = inv->pickupTemplates[std::size_t(it->id - 2)].get();
    Uiobj = const_cast<sl::SceneObject*>(tpl);
    const sl::SceneObject* who = player.get();
    const glm::vec3 base = who ? who->transform().position() : glm::vec3(0.0f);
    const glm::quat rot = transform().rotation();
    auto spawn = [&](const glm::vec3& at, int q) {
        if (!tpl) return;
        sl::SceneObject& p = scene().instantiate(*tpl, at, rot);
        p.setActive(true);
        if (ShowItem* s = p.getComponent<ShowItem>()) {
            s->qty = q;
            s->item = item;
            s->obj = &p;
        }
    };

    if (it->itemType == ItemType::Ammo) {
        // Cartridges leave in pickups of at most 30. The kind's counter is what the player
        // really holds (the reload lowers it), so that is what is dropped.
        int q = Qty;
        if (int* c = inv->counterFor(it->id)) q = *c;
        // With nothing to drop the entry stays in the inventory.
        if (q <= 0) return;
        const glm::vec3 at = base + glm::vec3(0, 1, 0);
        // 70 cartridges make two pickups of 30 and one of 10; 60 make just the two.
        for (int i = 0; i < q / 30; ++i) spawn(at, 30);
        if (q % 30 != 0) spawn(at, q % 30);
        inv->ammoDropped(it->id);
        const Item copy = *it;
        inv->Remove(copy, q);
    } else {
        const glm::vec3 fwd = who ? who->transform().forward() : glm::vec3(0, 0, 1);
        const glm::vec3 local = who ? who->transform().localPosition() : glm::vec3(0.0f);
        int q = Qty;
        ActiveWeapon* aw = inv->activeWeapon.get();
        if (it->itemType == ItemType::Weapon && aw) {
            // The pickup carries the rounds in the gun, so they must be read before the slot is
            // dropped below.
            RaycastWeapon* gun = (slotno == 0 ? aw->primray : aw->secprimray).get();
            q = gun ? gun->ammoCount : 0;
        }
        spawn(local + fwd + glm::vec3(0, 1, 0), q);
        const Item copy = *it;
        // The manager is given the entry's own `Qty`, not `q`, which for a gun is its ammunition.
        inv->Remove(copy, Qty);
        if (it->itemType == ItemType::Weapon && aw) {
            if (slotno == 0) aw->DropWeaponslot1();
            else aw->DropWeaponslot2();
        }
    }
    // The calls above may already have destroyed this entry, hence the check before destroying it.
    if (!object().destroyed()) scene().destroy(object());
}

void InventoryItemControl::UsedMedic() {
    Qty -= 1;
    if (InventoryManager* inv = InventoryManager::Instance) {
        inv->medikitUsed();
        // An entry of 3 survives two uses and goes with the third.
        if (Qty <= 0) {
            if (const Item* it = record()) {
                const Item copy = *it;
                inv->Remove(copy, 0);
            }
            if (!object().destroyed()) scene().destroy(object());
        }
    }
}

} // namespace game
