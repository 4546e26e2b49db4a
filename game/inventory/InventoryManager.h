#pragma once

#include "game/flow/CarriedGear.h"
#include "game/inventory/Item.h"

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace game {

class ActiveWeapon;
class HealButton;
class InventoryItemControl;
class RaycastWeapon;
class ReloadWeapon;
class ScopeDropdown;

// The player's inventory for one level: the held items in the order taken, the ammunition and
// medikit counts the guns and the heal button read, and the on-screen list rebuilt on change.
// What a checkpoint keeps of the guns and scopes goes through it (CarriedGear).
class InventoryManager : public CarriedGear {
    SL_COMPONENT(InventoryManager)
public:
    static inline InventoryManager* Instance = nullptr;

    std::vector<Item> items;
    sl::Handle<ActiveWeapon> activeWeapon;
    sl::Handle<ReloadWeapon> reload;
    sl::Handle<InventoryItemControl> am7mm, am5mm, am9mm, amsnip, Medikitinventory;
    int qty7 = 0, qty5 = 0, qty9 = 0, qtysnip = 0;
    // Medikits held; kept in step with the medikit entry and the heal button.
    int qtyMedic = 0;
    sl::Handle<ScopeDropdown> dropdown;
    sl::Handle<HealButton> Medikit;
    sl::Handle<sl::SceneObject> player;
    std::vector<sl::Handle<sl::SceneObject>> pickupTemplates; // by Item::id - 2
    std::vector<sl::Handle<RaycastWeapon>> weaponTemplates;   // by Item::value
    sl::Handle<sl::SceneObject> ItemContent;
    sl::Handle<sl::SceneObject> InventoryItem;

    void describe(sl::Describer& d) override;

    void AddItem(const Item& item, int Quantity);
    void Remove(const Item& item, int qtym);
    void ListItems();

    // Ammunition kinds 9..12: the counter here, the reserve in the reload and the list entry.
    int* counterFor(int id);
    int* reserveFor(int id) const;
    sl::Handle<InventoryItemControl>* entryFor(int id);
    // One medikit used from the heal button.
    void medikitUsed();
    // A dropped ammunition entry empties its kind's counters.
    void ammoDropped(int id);

    static int addSaturated(int a, int b);

    // The guns in the slots (their item, their rounds) and the scopes held.
    nlohmann::json noteGear() const override;
    bool restoreGear(const nlohmann::json& note) override;

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void refreshHealText();
    // The item each gun taken into a slot came from (a gun the level hands out has none).
    std::vector<std::pair<sl::Handle<RaycastWeapon>, std::string>> mGunItems;
};

} // namespace game
