#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace sl {
class Button;
}

namespace game {

// An entry of the pickup screen: touching it takes the pickup into the inventory.
class ItemUIController : public sl::Behaviour {
    SL_COMPONENT(ItemUIController)
public:
    std::string item;
    sl::Handle<sl::SceneObject> Uiobj;
    int qty = 0;
    sl::Handle<sl::Button> Equipbutton;

    void describe(sl::Describer& d) override;
    void AddtoInentory();

protected:
    void awake() override;
};

} // namespace game
