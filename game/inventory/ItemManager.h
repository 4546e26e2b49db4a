#pragma once

#include "game/inventory/Item.h"

#include "engine/scene/Behaviour.h"

#include <vector>

namespace sl {
class CapsuleCollider;
class RigidBody;
} // namespace sl

namespace game {

// The pickups within the player's reach, in the order reached, and the pickup screen that
// lists them.
class ItemManager : public sl::Behaviour {
    SL_COMPONENT(ItemManager)
public:
    static inline ItemManager* Instance = nullptr;
    // The player's capsule radius once a pickup has been taken.
    static constexpr float kPlayerRadius = 0.4948497f;

    std::vector<Item> items;
    std::vector<sl::Handle<sl::SceneObject>> UiObject;
    std::vector<int> qty;
    sl::Handle<sl::CapsuleCollider> mancol;
    sl::Handle<sl::RigidBody> manrig;
    sl::Handle<sl::SceneObject> ItemContent;
    sl::Handle<sl::SceneObject> InventoryItem;

    void describe(sl::Describer& d) override;
    void AddItem(const Item& item, sl::SceneObject* uiobjects, int qt);
    void Remove(const Item& item, sl::SceneObject* uiobjects, int qt);
    void Removiem(const Item& item, sl::SceneObject* uiobjects, int qt);
    void ListItems();

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool removeAt(sl::SceneObject* uiobjects);
};

} // namespace game
