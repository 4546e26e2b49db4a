#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// A pickup lying in the level. While the player stands in its trigger volume it is listed on
// the pickup screen; touching the entry there takes it.
class ShowItem : public sl::Behaviour {
    SL_COMPONENT(ShowItem)
public:
    std::string item; // the item record's name in data/items/
    sl::Handle<sl::SceneObject> obj;
    int qty = 0;

    void describe(sl::Describer& d) override;
    void AddtoList();
    void RemoveFromList();
    void Addite();

protected:
    void awake() override;
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;
};

} // namespace game
