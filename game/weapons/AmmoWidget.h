#pragma once

#include "engine/scene/Behaviour.h"

namespace sl {
class Text;
}

namespace game {

class RaycastWeapon;

// The HUD's ammunition counters: magazine and reserve of the slot-0 gun (counter 1), of the
// slot-2 gun (counter 3), and the magazine of a secondary-kind gun (counter 2).
class AmmoWidget : public sl::Behaviour {
    SL_COMPONENT(AmmoWidget)
public:
    sl::Handle<sl::Text> ammoText1, TotalAmmo1, ammoText2, ammoText3, TotalAmmo2;
    sl::Handle<RaycastWeapon> primary, seconary;

    void describe(sl::Describer& d) override;
    void RefreshP(int count);
    void RefreshS(int count);
    void RefreshP2(int count);
    void ReloadRefreshP(int count, int reserve);
    void ReloadRefreshP2(int count, int reserve);

protected:
    void update() override;
};

} // namespace game
