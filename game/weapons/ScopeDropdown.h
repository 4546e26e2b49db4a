#pragma once

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace sl {
class Dropdown;
}

namespace game {

class ScopeSwitch;

// The scope chooser's options: "NoScope" and then every collected scope in collection order.
class ScopeDropdown : public sl::Behaviour {
    SL_COMPONENT(ScopeDropdown)
public:
    std::vector<std::string> DropOptions{"NoScope"};
    std::vector<std::string> icon{""};
    sl::Handle<sl::Dropdown> Dropdown;
    sl::Handle<ScopeSwitch> scope;

    void describe(sl::Describer& d) override;
    void AddScope(const std::string& name, const std::string& iconSprite);
    void RemoveScope(const std::string& name, const std::string& iconSprite);

protected:
    void start() override;

private:
    void rebuild();
};

} // namespace game
