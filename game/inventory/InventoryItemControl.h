#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// One entry of the inventory. For now it counts the medikits the heal button uses up.
class InventoryItemControl : public sl::Behaviour {
    SL_COMPONENT(InventoryItemControl)
public:
    int quantity = 0;

    void describe(sl::Describer& d) override {
        d.field("quantity", quantity);
        d.op("UsedMedic", [this] { UsedMedic(); });
    }
    void UsedMedic() {
        if (quantity > 0) --quantity;
    }
};

} // namespace game
