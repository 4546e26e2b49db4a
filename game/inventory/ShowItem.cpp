/*
 * Reports a pickup's item record, object and quantity to the ItemManager when something tagged
 * Player enters or leaves its trigger. Each call looks the record up by name again and leaves the
 * manager alone when there is no such record or no manager.
 */
#include "game/inventory/ShowItem.h"

#include "game/inventory/ItemLibrary.h"
#include "game/inventory/ItemManager.h"

#include "engine/scene/Scene.h"

namespace game {

void ShowItem::describe(sl::Describer& d) {
    d.field("item", item);
    d.field("obj", obj);
    d.field("qty", qty, {0, 1000000000});
    d.op("AddtoList", [this] { AddtoList(); });
    d.op("RemoveFromList", [this] { RemoveFromList(); });
    d.op("Addite", [this] { Addite(); });
}

void ShowItem::awake() {
    if (!obj) obj = &object();
}

void ShowItem::onTriggerEnter(sl::Component& other) {
    if (other.object().compareTag("Player")) AddtoList();
}

void ShowItem::onTriggerExit(sl::Component& other) {
    if (other.object().compareTag("Player")) RemoveFromList();
}

void ShowItem::AddtoList() {
    const Item* it = ItemLibrary::get(item);
    if (ItemManager* m = ItemManager::Instance; m && it) m->AddItem(*it, obj.get(), qty);
}

void ShowItem::RemoveFromList() {
    const Item* it = ItemLibrary::get(item);
    if (ItemManager* m = ItemManager::Instance; m && it) m->Remove(*it, obj.get(), qty);
}

void ShowItem::Addite() {
    const Item* it = ItemLibrary::get(item);
    if (ItemManager* m = ItemManager::Instance; m && it) m->Removiem(*it, obj.get(), qty);
    // This runs after the manager call, which is still given obj, by default this very object; one
    // already marked destroyed is not destroyed twice.
    if (!object().destroyed()) scene().destroy(object());
}

} // namespace game
