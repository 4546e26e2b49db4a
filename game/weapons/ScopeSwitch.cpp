/*
 * Translates between three numberings: the option index in the list, the scope kind 0 to 4, and
 * the picture or reticle entry. A value change from the list is turned into a kind through its
 * option text, shown on the HUD images and passed to ActiveWeapon with its index. Changes made by
 * the game through SelectScope raise a flag that makes the handler skip one report. The remaining
 * methods keep the slots' recorded indexes in ActiveWeapon in step with the list.
 */
#include "game/weapons/ScopeSwitch.h"

#include "game/weapons/ActiveWeapon.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace game {

namespace {
// Scope picture and reticle entry per kind.
constexpr int kPicture[5] = {0, 1, 2, 3, 4};
// Five kinds share three reticles: 2Xscope and 3Xscope use entry 1, 4Xscope and 6Xscope use entry
// 2.
constexpr int kReticle[5] = {0, 1, 1, 2, 2};
} // namespace

const std::vector<std::string>& ScopeSwitch::kindNames() {
    static const std::vector<std::string> n{"NoScope", "2Xscope", "3Xscope", "4Xscope", "6Xscope"};
    return n;
}

// The kind is the position in kindNames, so the order there must match the picture and reticle
// tables: "4Xscope" gives 3.
int ScopeSwitch::kindOf(const std::string& text) {
    const auto& n = kindNames();
    const auto it = std::find(n.begin(), n.end(), text);
    return it == n.end() ? -1 : int(it - n.begin());
}

void ScopeSwitch::describe(sl::Describer& d) {
    d.field("ScopeList", ScopeList);
    d.field("Scope", Scope);
    d.field("Scopecross", Scopecross);
    d.field("scopetype", scopetype);
    d.field("cross", cross);
    d.field("prim", prim);
    d.field("sec", sec);
    d.field("listUpdate", listUpdate);
    d.op("HandleInputData", [this](int v) { HandleInputData(v); });
    d.op("SelectScope", [this](int n) { SelectScope(n); });
    d.op("SelectScopeInitial", [this](int n) { SelectScopeInitial(n); });
    d.op("Scopereimp", [this] { Scopereimp(); });
}

void ScopeSwitch::start() {
    // The chooser's value changes reach the handler unless the level data binds it already.
    if (sl::Dropdown* list = ScopeList.get(); list && list->onValueChanged.bindings.empty())
        mListener = list->onValueChanged.addListener([this](const int& v) { HandleInputData(v); });
}

std::string ScopeSwitch::optionText(int i) const {
    const sl::Dropdown* list = ScopeList.get();
    if (!list || i < 0 || i >= list->optionCount()) return {};
    return list->option(i).text;
}

void ScopeSwitch::HandleInputData(int value) {
    if (listUpdate) {
        listUpdate = false;
        return;
    }
    // Option order is not kind order. With the options NoScope and 4Xscope, value 1 gives kind 3,
    // picture 3 and reticle 2, and ScopeChanger receives (3, 1).
    const int kind = kindOf(optionText(value));
    if (kind < 0) return;
    if (sl::Image* s = Scope.get(); s && std::size_t(kPicture[kind]) < scopetype.size()) s->sprite = scopetype[std::size_t(kPicture[kind])];
    if (sl::Image* c = Scopecross.get(); c && std::size_t(kReticle[kind]) < cross.size()) c->sprite = cross[std::size_t(kReticle[kind])];
    if (ActiveWeapon::Instance) ActiveWeapon::Instance->ScopeChanger(kind, value);
}

void ScopeSwitch::SelectScope(int n) {
    sl::Dropdown* list = ScopeList.get();
    if (!list) return;
    // Only a change that will really be reported may be swallowed: an index the list clamps to
    // its current value reports nothing, and the flag would eat the player's next choice.
    const int target = list->optionCount() > 0 ? std::clamp(n, 0, list->optionCount() - 1) : 0;
    // Set before setValue so the handler finds it. With 3 options and value 2, asking for 7 clamps
    // to 2 and leaves the flag false.
    listUpdate = target != list->value();
    list->setValue(n);
}

void ScopeSwitch::SelectScopeInitial(int n) {
    // Unlike SelectScope, a change reported from here is handled in full, so any pending skip is
    // dropped first.
    listUpdate = false;
    if (sl::Dropdown* list = ScopeList.get()) list->setValue(n);
}

void ScopeSwitch::Scopereimp() {
    if (const sl::Dropdown* list = ScopeList.get()) HandleInputData(list->value());
}

void ScopeSwitch::switchingscope(const std::string& name) {
    if (kindOf(name) < 0) return;
    ActiveWeapon* w = ActiveWeapon::Instance;
    if (!w) return;
    if (optionText(w->PrimScope) == name) {
        w->PrimScope = 0;
        prim = true;
        // The list shows the drawn gun's scope, so it moves to option 0 only if this slot's gun is
        // active.
        if (const sl::SceneObject* g = w->primaryWe.get(); g && g->activeInHierarchy()) SelectScope(0);
    }
    if (optionText(w->SecScope) == name) {
        w->SecScope = 0;
        sec = true;
        if (const sl::SceneObject* g = w->SecprimaryWe.get(); g && g->activeInHierarchy()) SelectScope(0);
    }
}

void ScopeSwitch::Scopsetup(int kind) {
    if (kind < 1 || kind > 4) return;
    const std::string& name = kindNames()[std::size_t(kind)];
    if (!prim) CheckScopePrim(name);
    if (!sec) CheckScopeSec(name);
}

void ScopeSwitch::CheckScopePrim(const std::string& name) {
    // k is an option index, not a kind: with NoScope, 4Xscope, 2Xscope, the name "2Xscope" records
    // 2. Without a match the recorded index stays as it was.
    for (int k = 1; k <= 4; ++k)
        if (optionText(k) == name) {
            if (ActiveWeapon::Instance) ActiveWeapon::Instance->PrimScope = k;
            return;
        }
}

void ScopeSwitch::CheckScopeSec(const std::string& name) {
    for (int k = 1; k <= 4; ++k)
        if (optionText(k) == name) {
            if (ActiveWeapon::Instance) ActiveWeapon::Instance->SecScope = k;
            return;
        }
}

} // namespace game
