/*
 * Keeps the scope chooser's names and icons in two parallel lists and copies them into the
 * dropdown after each change. Adding appends to both lists and rebuilds. Removing first lets
 * ScopeSwitch clear the weapon slots that use the scope, then erases the entries, rebuilds and has
 * the slots' option indexes looked up again.
 */
#include "game/weapons/ScopeDropdown.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/ScopeSwitch.h"

#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace game {

void ScopeDropdown::describe(sl::Describer& d) {
    d.field("DropOptions", DropOptions);
    d.field("icon", icon);
    d.field("Dropdown", Dropdown);
    d.field("scope", scope);
    d.op("AddScope", [this](const std::string& n) { AddScope(n, ""); });
    d.op("RemoveScope", [this](const std::string& n) { RemoveScope(n, ""); });
}

void ScopeDropdown::start() {
    Dropdown = object().getComponent<sl::Dropdown>();
    if (sl::Dropdown* dd = Dropdown.get()) {
        dd->clearOptions();
        // The option keeps its name (ScopeSwitch and the item data match on it); players read this.
        dd->shownAs["NoScope"] = "No scope";
    }
    rebuild();
}

void ScopeDropdown::rebuild() {
    sl::Dropdown* dd = Dropdown.get();
    if (!dd) return;
    // Emptied and refilled keeping the chosen index, as the list does not report a rebuild.
    const int value = dd->value();
    dd->clearOptions();
    // Pads or trims the icons to one per name, so icon[i] below is valid for each option even when
    // the two lists were loaded with different lengths.
    icon.resize(DropOptions.size());
    std::vector<sl::Dropdown::OptionData> opts;
    for (std::size_t i = 0; i < DropOptions.size(); ++i) opts.push_back({DropOptions[i], icon[i]});
    dd->addOptions(opts);
    dd->setValueWithoutNotify(value);
    dd->refreshShownValue();
}

void ScopeDropdown::AddScope(const std::string& name, const std::string& iconSprite) {
    // Must run before the name is added: with 3 names and 1 icon it pads to 3, so the new icon
    // lands at index 3 beside its name.
    icon.resize(DropOptions.size());
    icon.push_back(iconSprite);
    DropOptions.push_back(name);
    rebuild();
}

void ScopeDropdown::RemoveScope(const std::string& name, const std::string& iconSprite) {
    // Has to come before the erasing, because switchingscope compares the name with the option
    // text at each slot's recorded index.
    if (ScopeSwitch* s = scope.get()) s->switchingscope(name);
    icon.resize(DropOptions.size());
    if (auto it = std::find(icon.begin(), icon.end(), iconSprite); it != icon.end()) icon.erase(it);
    if (auto it = std::find(DropOptions.begin(), DropOptions.end(), name); it != DropOptions.end()) DropOptions.erase(it);
    rebuild();
    if (ScopeSwitch* s = scope.get(); s && ActiveWeapon::Instance) {
        if (!s->prim) s->Scopsetup(ActiveWeapon::Instance->PrimScopeType);
        if (!s->sec) s->Scopsetup(ActiveWeapon::Instance->SecScopeType);
    }
}

} // namespace game
