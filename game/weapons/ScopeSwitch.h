#pragma once

#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace sl {
class Dropdown;
class Image;
} // namespace sl

namespace game {

// The HUD's scope chooser: an option chosen by the player fits that scope kind to the drawn gun
// and shows its picture and reticle; the game shows a slot's recorded option without fitting it.
class ScopeSwitch : public sl::Behaviour {
    SL_COMPONENT(ScopeSwitch)
public:
    sl::Handle<sl::Dropdown> ScopeList;
    sl::Handle<sl::Image> Scope, Scopecross;
    std::vector<std::string> scopetype; // 5 scope pictures by kind
    std::vector<std::string> cross;     // 3 reticles
    bool prim = false, sec = false;     // that slot's chosen scope has been removed
    bool listUpdate = false;            // the next value change comes from the game

    // Option text of each scope kind.
    static const std::vector<std::string>& kindNames();
    // The kind of an option text, or -1.
    static int kindOf(const std::string& text);

    void describe(sl::Describer& d) override;
    void HandleInputData(int value);
    void SelectScope(int n);
    void SelectScopeInitial(int n);
    void Scopereimp();
    void switchingscope(const std::string& name);
    void Scopsetup(int kind);
    void CheckScopePrim(const std::string& name);
    void CheckScopeSec(const std::string& name);

protected:
    void start() override;

private:
    std::string optionText(int i) const;
    int mListener = 0;
};

} // namespace game
