/*
 * Keeps the player's items, ammunition and medikit counts in step with the guns, the heal button,
 * the scope chooser and the on-screen list. AddItem and Remove change items and counts, and
 * ListItems then rebuilds the list from items; more of a listed medikit or ammunition kind only
 * raises numbers. Ids 9 to 12 tie together a counter, a reserve in the reload and a list entry,
 * and in lateUpdate the reserve overrides the counter. AddItem sends guns to the weapon slots, not
 * to items, and mGunItems remembers their records so that noteGear and restoreGear can carry them
 * over.
 */
#include "game/inventory/InventoryManager.h"

#include "game/inventory/InventoryItemControl.h"
#include "game/inventory/ItemLibrary.h"
#include "game/player/HealButton.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/AmmoWidget.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"
#include "game/weapons/ScopeDropdown.h"

#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace game {

void InventoryManager::describe(sl::Describer& d) {
    d.field("activeWeapon", activeWeapon);
    d.field("reload", reload);
    d.field("am7mm", am7mm);
    d.field("am5mm", am5mm);
    d.field("am9mm", am9mm);
    d.field("amsnip", amsnip);
    d.field("Medikitinventory", Medikitinventory);
    d.field("qty7", qty7, {0, 1000000000});
    d.field("qty5", qty5, {0, 1000000000});
    d.field("qty9", qty9, {0, 1000000000});
    d.field("qtysnip", qtysnip, {0, 1000000000});
    d.field("qtyMedic", qtyMedic, {0, 1000000000});
    d.field("dropdown", dropdown);
    d.field("Medikit", Medikit);
    d.field("player", player);
    d.field("pickupTemplates", pickupTemplates);
    d.field("weaponTemplates", weaponTemplates);
    d.field("ItemContent", ItemContent);
    d.field("InventoryItem", InventoryItem);
    d.op("ListItems", [this] { ListItems(); });
}

void InventoryManager::awake() { Instance = this; }

// Cartridges the player brings into the level (reserves the level gives the reload) are listed
// from the start. Otherwise the first box of a kind taken would set the reserve to the box's
// count, and picking up 30 rounds would leave a player who carried 120 with 30.
void InventoryManager::start() {
    // Indexed by id - 9, so the order must match the cases of counterFor and entryFor.
    static const char* const keys[] = {"ammo7mm", "ammo5mm", "ammo9mm", "ammosnip"};
    bool added = false;
    for (int id = 9; id <= 12; ++id) {
        const int* reserve = reserveFor(id);
        if (!reserve || *reserve <= 0) continue;
        const Item* rec = ItemLibrary::get(keys[id - 9]);
        // A record whose id differs from the loop's would be listed under one kind and counted
        // under another, so it is passed over. So is a kind already in items, which keeps one
        // entry per ammunition kind.
        if (!rec || rec->id != id || std::find(items.begin(), items.end(), *rec) != items.end()) continue;
        items.push_back(*rec);
        *counterFor(id) = *reserve;
        added = true;
    }
    // One rebuild after the loop serves all the kinds added.
    if (added) ListItems();
}

void InventoryManager::onDestroy() {
    // Another manager's awake may already have taken over Instance; clearing it then would cut off
    // the live one.
    if (Instance == this) Instance = nullptr;
}

int InventoryManager::addSaturated(int a, int b) {
    // The sum is made in long long because int overflow is undefined. Example: 2147483647 + 1
    // gives 2147483648 there and is clamped back to 2147483647.
    const long long s = static_cast<long long>(a) + b;
    return int(std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Null for any id outside 9..12. entryFor covers exactly the same ids, so a non-null result here
// means that entryFor may be dereferenced too.
int* InventoryManager::counterFor(int id) {
    switch (id) {
    case 9: return &qty7;
    case 10: return &qty5;
    case 11: return &qty9;
    case 12: return &qtysnip;
    default: return nullptr;
    }
}

int* InventoryManager::reserveFor(int id) const {
    ReloadWeapon* r = reload.get();
    // The range is checked here because the reload counts its kinds from zero: id 9 asks for
    // reserve 0 and id 12 for reserve 3. A null result also covers a level without a reload.
    if (!r || id < 9 || id > 12) return nullptr;
    return r->reserveFor(id - 9);
}

sl::Handle<InventoryItemControl>* InventoryManager::entryFor(int id) {
    switch (id) {
    case 9: return &am7mm;
    case 10: return &am5mm;
    case 11: return &am9mm;
    case 12: return &amsnip;
    default: return nullptr;
    }
}

void InventoryManager::refreshHealText() {
    if (HealButton* h = Medikit.get())
        if (sl::Text* t = h->UItext.get()) t->text = std::to_string(h->numberofkit);
}

void InventoryManager::lateUpdate() {
    // The reload moves cartridges out of its reserves; the counters here follow it.
    for (int id = 9; id <= 12; ++id)
        if (int* r = reserveFor(id)) *counterFor(id) = *r;
}

void InventoryManager::AddItem(const Item& item, int Quantity) {
    // A negative quantity counts as zero, so adding can never take anything away.
    Quantity = std::max(Quantity, 0);
    // Item equality compares key, id and itemType, so a second box of the same record counts as
    // listed even if its quantity differs.
    const bool listed = std::find(items.begin(), items.end(), item) != items.end();
    switch (item.itemType) {
    case ItemType::Medikit:
        // The heal button counts medikits, not pickups: it rises by what was taken, like the
        // entry and qtyMedic, so the list and the button agree across rebuilds.
        qtyMedic = addSaturated(qtyMedic, Quantity);
        if (HealButton* h = Medikit.get()) h->numberofkit = addSaturated(h->numberofkit, Quantity);
        refreshHealText();
        if (listed) {
            if (InventoryItemControl* e = Medikitinventory.get()) e->Qty = addSaturated(e->Qty, Quantity);
        } else {
            // qtyMedic was raised above, so the rebuild gives the new entry the full count.
            items.push_back(item);
            ListItems();
        }
        return;
    case ItemType::Weapon: {
        ActiveWeapon* aw = activeWeapon.get();
        if (!aw) return;
        // The sign is tested before the cast, since -1 as size_t would be a huge index. The level
        // fills weaponTemplates, so a valid record can still name an index past its end or an
        // empty handle.
        if (item.value < 0 || std::size_t(item.value) >= weaponTemplates.size() || !weaponTemplates[std::size_t(item.value)]) {
            sl::Log::write("inventory: item " + item.key + " names weapon template " + std::to_string(item.value) +
                           ", which the level does not have");
            return;
        }
        aw->item = item.key;
        RaycastWeapon& tpl = *weaponTemplates[std::size_t(item.value)];
        sl::SceneObject& copy = scene().instantiate(tpl.object());
        copy.setActive(true);
        RaycastWeapon* gun = copy.getComponent<RaycastWeapon>();
        if (!gun) return;
        // The rounds go on the copy before Equip, so the template keeps its own count and the gun
        // is complete when it reaches the slot.
        gun->ammoCount = Quantity;
        // Guns that no longer exist are dropped from the table whenever a new one is taken, which
        // keeps it from growing with every swap.
        std::erase_if(mGunItems, [](const auto& g) { return !g.first; });
        mGunItems.emplace_back(gun, item.key);
        aw->Equip(gun);
        return;
    }
    case ItemType::Scope:
        if (ScopeDropdown* dd = dropdown.get()) dd->AddScope(item.itemName, item.icon);
        items.push_back(item);
        ListItems();
        return;
    case ItemType::Ammo: {
        int* counter = counterFor(item.id);
        int* reserve = reserveFor(item.id);
        if (listed) {
            // Ammunition with an id outside 9..12 has no counter, so taking it again changes
            // nothing.
            if (!counter) return;
            *counter = addSaturated(*counter, Quantity);
            // The reserve must rise with the counter: lateUpdate copies the reserve back, and a
            // counter raised alone would lose the cartridges in the same frame.
            if (reserve) *reserve = addSaturated(*reserve, Quantity);
            if (InventoryItemControl* e = entryFor(item.id)->get()) e->Qty = addSaturated(e->Qty, Quantity);
            return;
        }
        // The first box of a kind sets counter and reserve instead of adding to them, which is why
        // start lists the reserves the player already has.
        items.push_back(item);
        if (counter) {
            *counter = Quantity;
            if (reserve) *reserve = Quantity;
        }
        ListItems();
        return;
    }
    case ItemType::drink:
    case ItemType::Key:
        items.push_back(item);
        ListItems();
        return;
    }
}

// qtym matters only for medikits, where a negative value counts as zero and the counts stop at
// zero. Ammunition counters are left alone here; ammoDropped empties those.
void InventoryManager::Remove(const Item& item, int qtym) {
    if (item.itemType == ItemType::Medikit) {
        if (HealButton* h = Medikit.get()) h->numberofkit = std::max(0, h->numberofkit - std::max(qtym, 0));
        qtyMedic = std::max(0, qtyMedic - std::max(qtym, 0));
        refreshHealText();
    } else if (item.itemType == ItemType::Scope) {
        if (ScopeDropdown* dd = dropdown.get()) dd->RemoveScope(item.itemName, item.icon);
    }
    // Only the first match goes. Scopes, drinks and keys are pushed without a listed check, so
    // equal items can stand in the list several times.
    if (auto it = std::find(items.begin(), items.end(), item); it != items.end()) items.erase(it);
    ListItems();
}

// Lowers qtyMedic alone; the heal button's numberofkit, its text and the list entry are not
// touched here.
void InventoryManager::medikitUsed() { qtyMedic = std::max(0, qtyMedic - 1); }

void InventoryManager::ammoDropped(int id) {
    // What leaves as pickups leaves the reserve too; otherwise every drop would hand out
    // cartridges the gun can still fire.
    if (int* c = counterFor(id)) *c = 0;
    // Emptying the counter alone would not last, because lateUpdate would refill it from the
    // reserve.
    if (int* r = reserveFor(id)) *r = 0;
}

void InventoryManager::ListItems() {
    sl::SceneObject* content = ItemContent.get();
    if (!content) return;
    // The loop runs over a copy of the child list, so destroying children cannot disturb the
    // iteration. The old entries go even when there is no template to build new ones from.
    for (sl::Transform* child : std::vector<sl::Transform*>(content->transform().children()))
        scene().destroy(child->object());
    sl::SceneObject* tpl = InventoryItem.get();
    if (!tpl) return;
    int row = 0;
    for (const Item& it : items) {
        sl::SceneObject& copy = scene().instantiate(*tpl, &content->transform());
        copy.setActive(true);
        // Entries stack downwards from the template's place.
        if (sl::RectTransform* r = copy.getComponent<sl::RectTransform>())
            r->anchoredPosition.y -= float(row) * (r->sizeDelta.y + 6.0f);
        // Counted before the control check, so an entry without a control still takes up its row.
        // With a height of 40, row 2 sits 2 * (40 + 6) = 92 below the template's place.
        ++row;
        InventoryItemControl* ctrl = copy.getComponent<InventoryItemControl>();
        if (!ctrl) continue;
        // The old entries were just destroyed, so the handles that AddItem raises quantities
        // through must be pointed at the new ones. The heal button gets the new medikit entry for
        // the same reason.
        if (it.itemType == ItemType::Ammo && counterFor(it.id)) {
            *entryFor(it.id) = ctrl;
            ctrl->Qty = addSaturated(ctrl->Qty, *counterFor(it.id));
        } else if (it.itemType == ItemType::Medikit) {
            Medikitinventory = ctrl;
            ctrl->Qty = addSaturated(ctrl->Qty, qtyMedic);
            if (HealButton* h = Medikit.get()) h->medikitInventory = ctrl;
        }
        ctrl->item = it.key;
        ctrl->player = player;
        if (sl::Transform* t = copy.transform().find("itemName"))
            if (sl::Text* text = t->object().getComponent<sl::Text>()) text->text = it.itemName + " " + std::to_string(ctrl->Qty);
        if (sl::Transform* t = copy.transform().find("Image"))
            if (sl::Image* img = t->object().getComponent<sl::Image>()) img->sprite = it.icon;
    }
}

// {"guns": [{"slot": 0, "weapon": "AK", "item": "rifle", "rounds": 12}, ...], "scopes": ["scope2x"]}
nlohmann::json InventoryManager::noteGear() const {
    nlohmann::json guns = nlohmann::json::array(), scopes = nlohmann::json::array();
    if (const ActiveWeapon* aw = activeWeapon.get())
        for (int slot : {0, 2})
            if (const RaycastWeapon* g = aw->GetWeapon(slot)) {
                // Stays empty for a gun the level handed out, since only AddItem records a key.
                // restoreGear reads an empty key as a gun to wait for.
                std::string key;
                for (const auto& [gun, k] : mGunItems)
                    if (gun.get() == g) key = k;
                guns.push_back({{"slot", slot}, {"weapon", g->WeaponName}, {"item", key}, {"rounds", g->ammoCount}});
            }
    for (const Item& it : items)
        if (it.itemType == ItemType::Scope) scopes.push_back(it.key);
    return {{"guns", guns}, {"scopes", scopes}};
}

bool InventoryManager::restoreGear(const nlohmann::json& note) {
    ActiveWeapon* aw = activeWeapon.get();
    // True means there is nothing more to do, and also covers a missing weapon holder or a note
    // that is not an object. False means that a noted gun could not be placed yet. Calling again
    // with the same note is harmless to what was already restored: listed scopes and matching guns
    // are recognised and not added twice.
    if (!aw || !note.is_object()) return true;
    if (const auto s = note.find("scopes"); s != note.end() && s->is_array())
        for (const nlohmann::json& key : *s) {
            const Item* rec = key.is_string() ? ItemLibrary::get(key.get<std::string>()) : nullptr;
            if (rec && rec->itemType == ItemType::Scope && std::find(items.begin(), items.end(), *rec) == items.end())
                AddItem(*rec, 1);
        }
    const auto g = note.find("guns");
    if (g == note.end() || !g->is_array()) return true;
    // Slot 0 first: a gun taken goes into the first free slot, as it did when it was picked up.
    for (const nlohmann::json& n : *g) {
        if (!n.is_object()) continue;
        const int slot = n.value("slot", -1);
        const int rounds = std::max(0, n.value("rounds", 0));
        const std::string weapon = n.value("weapon", ""), key = n.value("item", "");
        // A note without a slot reads as -1 and is skipped here, like any slot other than the two
        // that noteGear writes.
        if (slot != 0 && slot != 2) continue;
        RaycastWeapon* held = aw->GetWeapon(slot);
        // Compared by weapon name and not by item, because a gun from the level has no item key.
        if (held && held->WeaponName == weapon) {
            // The level handed this one out again, or it was given back on an earlier frame.
            if (held->ammoCount != rounds) {
                held->ammoCount = rounds;
                if (AmmoWidget* w = aw->ammoWidget.get()) {
                    if (slot == 0) w->RefreshP(rounds);
                    else w->RefreshP2(rounds);
                }
            }
            continue;
        }
        const Item* rec = key.empty() ? nullptr : ItemLibrary::get(key);
        if (!rec || rec->itemType != ItemType::Weapon) return false; // the level's own gun is still to come
        if (slot == 2 && !aw->GetWeapon(0)) return false;             // it would land in the right slot
        // The held gun must leave first, so that its slot is free when AddItem equips the noted
        // one.
        if (held && slot == 0) aw->DropWeaponslot1();
        else if (held) aw->DropWeaponslot2();
        // Going through AddItem also records the item key again, so the next noteGear can write
        // it.
        AddItem(*rec, rounds);
    }
    return true;
}

} // namespace game
