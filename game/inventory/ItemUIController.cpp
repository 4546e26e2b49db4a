/*
 * Turns a touch on a pickup entry into an inventory item. awake connects the button on the same
 * object to AddtoInentory, which looks up the record by key, adds it to the inventory and then
 * tells the pickup's ShowItem.
 */
#include "game/inventory/ItemUIController.h"

#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemLibrary.h"
#include "game/inventory/ShowItem.h"

#include "engine/ui/Button.h"

namespace game {

void ItemUIController::describe(sl::Describer& d) {
    d.field("item", item);
    d.field("Uiobj", Uiobj);
    d.field("qty", qty, {0, 1000000000});
    d.field("Equipbutton", Equipbutton);
    d.op("AddtoInentory", [this] { AddtoInentory(); });
}

void ItemUIController::awake() {
    Equipbutton = object().getComponent<sl::Button>();
    if (sl::Button* b = Equipbutton.get()) {
        // The listener holds a handle instead of this, so a click after the entry has gone does
        // nothing.
        sl::Handle<ItemUIController> self = this;
        b->onClick.addListener([self] {
            if (ItemUIController* c = self.get()) c->AddtoInentory();
        });
    }
}

void ItemUIController::AddtoInentory() {
    // A pickup that has gone meanwhile cannot be taken twice.
    sl::SceneObject* pickup = Uiobj.get();
    ShowItem* show = pickup ? pickup->getComponent<ShowItem>() : nullptr;
    const Item* it = ItemLibrary::get(item);
    if (!show || !it) return;
    // Held by value, so both stay unchanged whatever the calls below do to this entry.
    const Item copy = *it;
    const int q = qty;
    if (InventoryManager* inv = InventoryManager::Instance) inv->AddItem(copy, q);
    show->Addite();
}

} // namespace game
