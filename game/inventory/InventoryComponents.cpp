/*
 * Adds eight behaviours to the component registry, each passed as a template argument. registerAll
 * keeps no state and does not guard against a second call itself; a further behaviour joins with
 * its include and one more add line.
 */
#include "game/inventory/InventoryComponents.h"

#include "game/inventory/ChangeSprite.h"
#include "game/inventory/InventoryItemControl.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemManager.h"
#include "game/inventory/ItemUIController.h"
#include "game/inventory/ObjectChang.h"
#include "game/inventory/OpenCloseInventory.h"
#include "game/inventory/ShowItem.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void InventoryComponents::registerAll() {
    sl::ComponentRegistry::add<InventoryItemControl>();
    sl::ComponentRegistry::add<InventoryManager>();
    sl::ComponentRegistry::add<ShowItem>();
    sl::ComponentRegistry::add<ItemManager>();
    sl::ComponentRegistry::add<ItemUIController>();
    sl::ComponentRegistry::add<OpenCloseInventory>();
    sl::ComponentRegistry::add<ChangeSprite>();
    sl::ComponentRegistry::add<ObjectChang>();
}

} // namespace game
