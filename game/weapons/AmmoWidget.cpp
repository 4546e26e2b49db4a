/*
 * Puts ammunition numbers into five HUD texts by two routes: the Refresh calls push a count when a
 * caller has one, and update pulls both reserves from the active weapon's ammunition every frame.
 * All of it goes through show, which skips a text that is not set. A reserve passed to
 * ReloadRefreshP or ReloadRefreshP2 therefore stands only until the next update that finds a
 * reserve for that gun.
 */
#include "game/weapons/AmmoWidget.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"

#include "engine/ui/Text.h"

#include <string>

namespace game {

namespace {
void show(const sl::Handle<sl::Text>& t, int n) {
    if (sl::Text* text = t.get()) {
        std::string s = std::to_string(n);
        // Assigned only on a difference, because update brings the same number on most frames.
        if (text->text != s) text->text = std::move(s);
    }
}
} // namespace

void AmmoWidget::describe(sl::Describer& d) {
    d.field("ammoText1", ammoText1);
    d.field("TotalAmmo1", TotalAmmo1);
    d.field("ammoText2", ammoText2);
    d.field("ammoText3", ammoText3);
    d.field("TotalAmmo2", TotalAmmo2);
    d.field("primary", primary);
    d.field("seconary", seconary);
    d.op("RefreshP", [this](int n) { RefreshP(n); });
    d.op("RefreshS", [this](int n) { RefreshS(n); });
    d.op("RefreshP2", [this](int n) { RefreshP2(n); });
}

void AmmoWidget::RefreshP(int count) { show(ammoText1, count); }
void AmmoWidget::RefreshS(int count) { show(ammoText2, count); }
void AmmoWidget::RefreshP2(int count) { show(ammoText3, count); }

void AmmoWidget::ReloadRefreshP(int count, int reserve) {
    show(ammoText1, count);
    show(TotalAmmo1, reserve);
}

void AmmoWidget::ReloadRefreshP2(int count, int reserve) {
    show(ammoText3, count);
    show(TotalAmmo2, reserve);
}

void AmmoWidget::update() {
    // The reserve of each slot's ammunition kind. The stock count the inventory keeps equals it
    // after every reload; until the inventory exists the reserve is the one source.
    const ReloadWeapon* reserves = ActiveWeapon::Instance ? ActiveWeapon::Instance->Ammo.get() : nullptr;
    if (!reserves) return;
    if (const RaycastWeapon* p = primary.get())
        if (const int* r = reserves->reserveFor(p->Ammotype)) show(TotalAmmo1, *r);
    // This reserve belongs with ammoText3, as in ReloadRefreshP2; ammoText2 has no reserve text.
    if (const RaycastWeapon* s = seconary.get())
        if (const int* r = reserves->reserveFor(s->Ammotype)) show(TotalAmmo2, *r);
}

} // namespace game
