/*
 * Tracks the pickups in reach and rebuilds the on-screen list after each change. items, UiObject
 * and qty are parallel: index i in all three describes one pickup, so they must be extended and
 * erased together, as AddItem and removeAt do. Removal goes by the pickup's scene object, and
 * ListItems passes that object on to the entry, so that touching it takes exactly that pickup.
 */
#include "game/inventory/ItemManager.h"

#include "game/inventory/ItemUIController.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void ItemManager::describe(sl::Describer& d) {
    d.field("qty", qty, {0, 1000000000});
    d.field("UiObject", UiObject);
    d.field("mancol", mancol);
    d.field("manrig", manrig);
    d.field("ItemContent", ItemContent);
    d.field("InventoryItem", InventoryItem);
    d.op("ListItems", [this] { ListItems(); });
}

void ItemManager::awake() { Instance = this; }

void ItemManager::onDestroy() {
    // Left alone if another manager has set itself as Instance since.
    if (Instance == this) Instance = nullptr;
}

void ItemManager::AddItem(const Item& item, sl::SceneObject* uiobjects, int qt) {
    items.push_back(item);
    UiObject.push_back(uiobjects);
    qty.push_back(qt);
    ListItems();
}

// Looks for the object and not the item, because two boxes of the same kind can be in reach at
// once. Only the first match is erased.
bool ItemManager::removeAt(sl::SceneObject* uiobjects) {
    for (std::size_t i = 0; i < UiObject.size(); ++i)
        if (UiObject[i].get() == uiobjects) {
            items.erase(items.begin() + std::ptrdiff_t(i));
            UiObject.erase(UiObject.begin() + std::ptrdiff_t(i));
            qty.erase(qty.begin() + std::ptrdiff_t(i));
            return true;
        }
    return false;
}

// The item and the count are ignored; the object alone decides what goes. The list is rebuilt even
// if nothing matched.
void ItemManager::Remove(const Item&, sl::SceneObject* uiobjects, int) {
    removeAt(uiobjects);
    ListItems();
}

void ItemManager::Removiem(const Item&, sl::SceneObject* uiobjects, int) {
    // The pickup's volume goes away under the player; the capsule is shrunk and restored so the
    // body settles without a push from the vanished trigger.
    sl::RigidBody* rb = manrig.get();
    sl::CapsuleCollider* col = mancol.get();
    // The body is kinematic before the radius changes and until it is restored, so physics does
    // not push it meanwhile. The radius returns to kPlayerRadius, not to its earlier value, and
    // the body always ends up non-kinematic.
    if (rb) rb->isKinematic = true;
    if (col) col->radius = 0;
    removeAt(uiobjects);
    if (col) col->radius = kPlayerRadius;
    if (rb) rb->isKinematic = false;
    ListItems();
}

void ItemManager::ListItems() {
    sl::SceneObject* content = ItemContent.get();
    if (!content) return;
    // Iterates over a copy of the children, since destroying them may change the original list.
    for (sl::Transform* child : std::vector<sl::Transform*>(content->transform().children()))
        scene().destroy(child->object());
    sl::SceneObject* tpl = InventoryItem.get();
    if (!tpl) return;
    // Needs qty and UiObject to be as long as items. With an entry height of 50, index 2 is placed
    // 2 * (50 + 6) = 112 below the template.
    for (std::size_t i = 0; i < items.size(); ++i) {
        sl::SceneObject& copy = scene().instantiate(*tpl, &content->transform());
        copy.setActive(true);
        // Entries stack downwards from the template's place.
        if (sl::RectTransform* r = copy.getComponent<sl::RectTransform>())
            r->anchoredPosition.y -= float(i) * (r->sizeDelta.y + 6.0f);
        if (ItemUIController* c = copy.getComponent<ItemUIController>()) {
            c->item = items[i].key;
            c->qty = qty[i];
            c->Uiobj = UiObject[i];
        }
        if (sl::Transform* t = copy.transform().find("itemName"))
            if (sl::Text* text = t->object().getComponent<sl::Text>()) text->text = items[i].itemName;
        if (sl::Transform* t = copy.transform().find("itemicon"))
            if (sl::Image* img = t->object().getComponent<sl::Image>()) img->sprite = items[i].icon;
        if (sl::Transform* t = copy.transform().find("qty"))
            if (sl::Text* text = t->object().getComponent<sl::Text>()) text->text = "x" + std::to_string(qty[i]);
    }
}

} // namespace game
