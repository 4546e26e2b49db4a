#include "game/inventory/InventoryComponents.h"

#include "game/inventory/InventoryItemControl.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void InventoryComponents::registerAll() {
    sl::ComponentRegistry::add<InventoryItemControl>();
}

} // namespace game
