/*
 * Checks the way of a gun from the world into a weapon slot and back. AddItem() equips a copy of a
 * gun template instead of listing the item, and the slot's own entry drops it again as a pickup
 * holding the cartridges left in the gun. The fixture adds an inventory to the inherited weapon
 * set-up and shares its scene, weapons and reload.
 */
#include "../weapons/SlotsFixture.h"

#include "game/inventory/InventoryItemControl.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemLibrary.h"
#include "game/inventory/ShowItem.h"

using namespace game;

namespace {

// Guns taken from the world go straight into a slot, and their inventory entry drops them.
struct WeaponItemFixture : SlotsFixture {
    InventoryManager* inv = nullptr;

    void SetUp() override {
        SlotsFixture::SetUp();
        scene.beginBatch();
        inv = &scene.createObject("Inventory").addComponent<InventoryManager>();
        inv->activeWeapon = weapons;
        inv->reload = reload;
        inv->player = &weapons->object();
        for (const char* p : {"prefabs/pistol.json", "prefabs/rifle.json", "prefabs/smg.json", "prefabs/sniper.json"}) {
            RaycastWeapon& g = gun(p);
            // Moved under the template root so that these guns serve as patterns and do not lie
            // about in the level.
            g.transform().setParent(&scene.templateRoot().transform());
            inv->weaponTemplates.push_back(&g);
        }
        for (int id = 2; id <= 15; ++id) {
            sl::SceneObject& t = scene.createObject("Pickup" + std::to_string(id), &scene.templateRoot().transform());
            t.addComponent<ShowItem>();
            inv->pickupTemplates.push_back(&t);
        }
        weapons->itemlist = &scene.createObject("ItemList");
        for (int slot : {0, 2}) {
            sl::SceneObject& panel = scene.createObject(slot == 0 ? "Panel1" : "Panel2", &scene.templateRoot().transform());
            // The slot number ties a panel's entry to its gun: 0 belongs to weaponpanel1 and 2 to
            // weaponPanel2.
            panel.addComponent<InventoryItemControl>().slotno = slot;
            (slot == 0 ? weapons->weaponpanel1 : weapons->weaponPanel2) = &panel;
        }
        scene.endBatch();
        seconds(0.1f);
    }
};

TEST_F(WeaponItemFixture, ATakenGunIsEquippedWithItsCartridgesAndItsEntryDropsIt) {
    const Item rifle = *ItemLibrary::get("rifle");
    inv->AddItem(rifle, 17);
    // Equipping gets a second and a half to finish before the slot is read.
    seconds(1.5f);
    ASSERT_TRUE(weapons->primray);
    EXPECT_EQ(weapons->primray->ammoCount, 17);
    EXPECT_EQ(weapons->primray->WeaponName, "AK");
    EXPECT_TRUE(inv->items.empty()); // guns are not listed by the inventory
    ASSERT_TRUE(weapons->Weaponone);
    InventoryItemControl* entry = weapons->Weaponone->getComponent<InventoryItemControl>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->item, "rifle");

    // Different from the 17 taken, so the pickup's quantity shows that it comes from the gun's
    // present load.
    weapons->primray->ammoCount = 9;
    entry->RemovefromInentory();
    seconds(0.1f);
    EXPECT_FALSE(weapons->primray);
    EXPECT_FALSE(weapons->Weaponone);
    int pickups = 0;
    for (sl::SceneObject* o : scene.roots())
        if (ShowItem* s = o->getComponent<ShowItem>(); s && s->item == "rifle") {
            ++pickups;
            EXPECT_EQ(s->qty, 9); // the cartridges still in the gun
        }
    EXPECT_EQ(pickups, 1);

    // without a weapon manager a gun is ignored
    inv->activeWeapon = nullptr;
    inv->AddItem(rifle, 30);
    seconds(0.1f);
    EXPECT_FALSE(weapons->primray);
}

} // namespace
