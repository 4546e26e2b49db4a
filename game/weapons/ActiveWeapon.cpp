/*
 * Keeps the player's guns in slots 0 and 2 of equipped_weapon, draws and holsters them, and
 * changes the view for scoped aiming. Equip() picks a slot, fills the HUD and starts
 * SwitchWeapon(), a coroutine that awaits HolsterWeapon() and then ActivateWeapon(), both of which
 * follow the rig's animation over several frames. isHolstered, activeWeaponIndex and each gun's
 * Active flag record which gun is out. update() drives the gun at activeWeaponIndex while
 * isHolstered is false, and Scope() switches the cameras and HUD in and out of aiming.
 */
#include "game/weapons/ActiveWeapon.h"


#include "game/core/ItemListEntry.h"
#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/weapons/AmmoWidget.h"
#include "game/weapons/CrossHairTarget.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"
#include "game/weapons/ReloadWeapon.h"
#include "game/weapons/ScopeSwitch.h"
#include "game/weapons/WeaponRecoil.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/camera/CameraOffset.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// An empty handle is skipped, so a HUD part that is not set is optional.
void show(const sl::Handle<sl::SceneObject>& o, bool on) {
    if (sl::SceneObject* p = o.get()) p->setActive(on);
}

// Normalised time of what the rig's weapon layer plays; 1 (done) without a rig.
float rigTime(const sl::Handle<sl::Animator>& rig) {
    const sl::Animator* a = rig.get();
    // Reporting 1 lets the wait loops in HolsterWeapon() and ActivateWeapon() end at once when
    // there is no rig to wait for.
    return a && a->hasController() ? a->getCurrentStateInfo(0).normalizedTime : 1.0f;
}

bool drawn(const sl::Handle<RaycastWeapon>& w) {
    const RaycastWeapon* g = w.get();
    return g && g->Active;
}

} // namespace

void ActiveWeapon::describe(sl::Describer& d) {
    d.field("equipped_weapon", equipped_weapon);
    d.field("activeWeaponIndex", activeWeaponIndex, {0, 2});
    d.field("isHolstered", isHolstered);
    d.field("check", check);
    d.field("melee", melee);
    d.field("primaryWe", primaryWe);
    d.field("SecprimaryWe", SecprimaryWe);
    d.field("Secondwe", Secondwe);
    d.field("primray", primray);
    d.field("secprimray", secprimray);
    d.field("item", item);
    d.field("prim", prim);
    d.field("seco", seco);
    d.field("prim2", prim2);
    d.field("rigController", rigController);
    d.field("RecoilUIontroller", RecoilUIontroller);
    d.field("handIK", handIK);
    d.field("weaponSlots", weaponSlots);
    d.field("crossHairTarget", crossHairTarget);
    d.field("button1", button1);
    d.field("playerCamera", playerCamera);
    d.field("playerFPSCamera", playerFPSCamera);
    d.field("widget", widget);
    d.field("ammoWidget", ammoWidget);
    d.field("Ammo", Ammo);
    d.field("scopechange", scopechange);
    d.field("PrimScope", PrimScope, {0, 2});
    d.field("SecScope", SecScope, {0, 2});
    d.field("PrimScopeType", PrimScopeType, {0, 2});
    d.field("SecScopeType", SecScopeType, {0, 2});
    d.field("Primweaponimage", Primweaponimage);
    d.field("SeconPrimImag", SeconPrimImag);
    d.field("noneSprite", noneSprite);
    d.field("weaponpanel1", weaponpanel1);
    d.field("weaponPanel2", weaponPanel2);
    d.field("itemlist", itemlist);
    d.field("Weaponone", Weaponone);
    d.field("weapontwo", weapontwo);
    d.field("player", player);
    d.field("Crosshair", Crosshair);
    d.field("scopeUI", scopeUI);
    d.field("scopetypesUI", scopetypesUI);
    d.field("reloadUi", reloadUi);
    d.field("HitMarker", HitMarker);
    d.field("KillMarker", KillMarker);
    d.field("tpscamoffset", tpscamoffset, {-100, 100, "m"});
    d.field("maincam", maincam);
    d.field("mask", mask);
    // A perspective field of view must lie between 0 and 180 degrees; Scope() itself sets only 30
    // or 40.
    d.field("ScopeValue", ScopeValue, {1, 179, "deg"});
    d.field("scoped", scoped);
    d.field("isFPS", isFPS);
    d.field("crossHair", crossHair);
    d.field("Camoffset", Camoffset);
    d.field("Mapsprite", Mapsprite);
    d.field("NoneScopeui", NoneScopeui);
    d.field("FPSTPSButton", FPSTPSButton);
    d.field("postprocessor", postprocessor);
    d.field("depth", depth);
    d.op("SetActivateWeapon", [this](int slot) { SetActivateWeapon(slot); });
    d.op("ToggleActiveWeapon", [this] { ToggleActiveWeapon(); });
    d.op("changePrimaryweapon", [this] { changePrimaryweapon(); });
    d.op("changePrimarySecweapon", [this] { changePrimarySecweapon(); });
    d.op("changesecondaryweapon", [this] { changesecondaryweapon(); });
    d.op("Fist", [this] { Fist(); });
    d.op("CarWeaponEnter", [this] { CarWeaponEnter(); });
    d.op("CarWeaponExit", [this] { CarWeaponExit(); });
    d.op("DropWeapon", [this] { DropWeapon(); });
    d.op("DropWeaponslot1", [this] { DropWeaponslot1(); });
    d.op("DropWeaponslot2", [this] { DropWeaponslot2(); });
    d.op("createslot1", [this] { createslot1(); });
    d.op("createslot2", [this] { createslot2(); });
    d.op("Scope", [this] { Scope(); });
    d.op("ScopeModelchange", [this](int kind) { ScopeModelchange(kind); });
    d.op("ExecuteScope1", [this] { ExecuteScope1(); });
    d.op("ExecuteScope2", [this] { ExecuteScope2(); });
}

// The last manager to wake becomes Instance. The list gets three entries because Equip() and
// dropSlot() index slots 0 and 2 without a bounds check; Equip() leaves entry 1 empty.
void ActiveWeapon::awake() {
    Instance = this;
    equipped_weapon.resize(3);
}

void ActiveWeapon::onDestroy() {
    // Another manager may have taken over Instance in its own awake(), and that pointer must
    // survive the end of this one.
    if (Instance == this) Instance = nullptr;
}

// Fills in references left empty, then passes a gun found among the children through Equip(), so
// it gets the same panel, recoil and HUD setup as one equipped later. maincam is settled first
// because the crosshair takes it over.
void ActiveWeapon::start() {
    if (!maincam) maincam = sl::Camera::main(scene());
    if (CrossHairTarget* c = crossHair.get(); c && !c->maincamera) c->maincamera = maincam;
    if (sl::SceneObject* pp = postprocessor.get()) depth = pp->getComponentInChildren<sl::DepthOfField>(true);
    primaryWe = nullptr;
    SecprimaryWe = nullptr;
    Secondwe = nullptr;
    if (RaycastWeapon* w = object().getComponentInChildren<RaycastWeapon>(true)) Equip(w);
}

// Gives null for an index outside the list, an empty slot or a gun whose object is already
// destroyed, so callers need only one null test.
RaycastWeapon* ActiveWeapon::GetWeapon(int index) const {
    if (index < 0 || index >= int(equipped_weapon.size())) return nullptr;
    RaycastWeapon* w = equipped_weapon[std::size_t(index)].get();
    return w && !w->object().destroyed() ? w : nullptr;
}

// Points the gun's recoil at the camera of the current view. Equip() passes all = true to hand
// over the two animators as well; update() passes false while the fire button is pressed, since
// the player may have changed view after the gun was equipped.
void ActiveWeapon::bindRecoil(RaycastWeapon& w, bool all) {
    WeaponRecoil* r = w.recoil.get();
    if (!r) return;
    if (Myplayer::Instance && Myplayer::Instance->Fps) {
        r->fps = true;
        r->playerFPSCamera = playerFPSCamera;
        r->pov = playerFPSCamera ? playerFPSCamera->object().getComponent<sl::PanTilt>() : nullptr;
    } else {
        r->fps = false;
        r->playerCamera = playerCamera;
    }
    if (!all) return;
    r->rigController = rigController;
    r->ReoilUIcontrol = RecoilUIontroller;
}

// Shows the rounds in the gun beside the reserve for its ammunition type. The counters stay as
// they are when that type has no reserve entry.
void ActiveWeapon::refreshCounter(RaycastWeapon& w, int slot) {
    AmmoWidget* a = ammoWidget.get();
    const ReloadWeapon* r = Ammo.get();
    const int* reserve = r ? r->reserveFor(w.Ammotype) : nullptr;
    if (!a || !reserve) return;
    if (slot == 0) a->ReloadRefreshP(w.ammoCount, *reserve);
    else a->ReloadRefreshP2(w.ammoCount, *reserve);
}

void ActiveWeapon::removeFromInventory(int slot) {
    // The inventory panel drops a pickup of the old gun and empties the slot; without a panel
    // that handles it the slot is emptied here.
    bool handled = false;
    if (sl::SceneObject* panel = (slot == 0 ? Weaponone : weapontwo).get())
        for (const auto& c : panel->components())
            if (c->findOperation("RemovefromInentory")) {
                // Only the first component offering the operation is asked, and its result decides
                // whether the fallback below runs.
                handled = c->callOperation("RemovefromInentory");
                break;
            }
    if (!handled) {
        dropSlot(slot);
        if (sl::SceneObject* panel = (slot == 0 ? Weaponone : weapontwo).get()) scene().destroy(*panel);
    }
}

// Puts a gun into slot 0 if that is free, else into slot 2, else in place of another. With A in
// slot 0 and B in slot 2, a new gun replaces A if A is drawn; otherwise it replaces B, even when B
// is holstered too. A null gun is ignored.
void ActiveWeapon::Equip(RaycastWeapon* newWeapon) {
    if (!newWeapon) return;
    int slot = 0;
    newWeapon->indexofWeapon = 0;
    if (GetWeapon(0)) {
        newWeapon->indexofWeapon = 2;
        slot = 2;
        if (GetWeapon(2)) {
            // Both slots full: the drawn slot-0 gun is replaced, else the slot-2 one.
            if (drawn(primray)) {
                newWeapon->indexofWeapon = 0;
                slot = 0;
            }
            // The old gun is fetched first because removeFromInventory() may empty the slot. That
            // call must also come before the HUD is filled below, as dropSlot() clears the same
            // widget entry, picture and counter.
            RaycastWeapon* old = GetWeapon(slot);
            removeFromInventory(slot);
            // A panel that handled the removal may leave the old gun alive, so it is destroyed
            // here; the destroyed() test avoids repeating what dropSlot() has done.
            if (old && old != newWeapon && !old->object().destroyed()) scene().destroy(old->object());
            equipped_weapon[std::size_t(slot)] = nullptr;
        }
    }

    ScopeSwitch* chooser = scopechange.get();
    int kind;
    if (slot == 0) {
        if (AmmoWidget* w = widget.get()) w->primary = newWeapon;
        if (sl::Image* img = Primweaponimage.get()) img->sprite = newWeapon->weaponimage;
        // ActivateWeapon() appends this to "EquipRifle_" to choose the draw animation, so slot 0
        // plays EquipRifle_Right and slot 2 plays EquipRifle_Left.
        newWeapon->Gunposition = "Right";
        createPanel(0, newWeapon);
        if (chooser) chooser->SelectScope(PrimScope);
        kind = PrimScopeType;
    } else {
        if (AmmoWidget* w = widget.get()) w->seconary = newWeapon;
        if (sl::Image* img = SeconPrimImag.get()) img->sprite = newWeapon->weaponimage;
        newWeapon->Gunposition = "Left";
        createPanel(2, newWeapon);
        if (chooser) chooser->SelectScope(SecScope);
        kind = SecScopeType;
    }
    newWeapon->ScopeChange(kind);
    bindRecoil(*newWeapon, true);

    const std::size_t s = std::size_t(slot);
    if (s < weaponSlots.size())
        if (sl::SceneObject* carry = weaponSlots[s].get()) newWeapon->transform().setParent(&carry->transform(), false);
    if (sl::Rig* ik = handIK.get()) ik->weight = 1;
    equipped_weapon[s] = newWeapon;

    if (slot == 0) {
        primaryWe = &newWeapon->object();
        primray = newWeapon;
    } else {
        SecprimaryWe = &newWeapon->object();
        secprimray = newWeapon;
    }
    newWeapon->Active = true;
    show(scopetypesUI, true);
    refreshCounter(*newWeapon, slot);
    // Comes last because the draw routine reads the gun from equipped_weapon and needs its
    // Gunposition.
    SetActivateWeapon(slot);
}

// Any slot other than 2 is treated as slot 0. The opposite slot is holstered first, even when it
// is empty.
void ActiveWeapon::SetActivateWeapon(int slot) {
    show(Crosshair, true);
    if (slot == 2) startRoutine(SwitchWeapon(0, 2));
    else startRoutine(SwitchWeapon(2, 0));
}

// check chooses the direction: true holsters the gun at activeWeaponIndex, false draws it. The
// change functions and Fist() set it before they call this.
void ActiveWeapon::ToggleActiveWeapon() {
    if (check) {
        show(Crosshair, false);
        startRoutine(HolsterWeapon(activeWeaponIndex));
    } else {
        startRoutine(ActivateWeapon(activeWeaponIndex));
    }
}

// activeWeaponIndex moves only between the two steps: HolsterWeapon() compares its index with it
// to tell whether that gun was out, and update() drives whichever gun it names.
sl::Routine ActiveWeapon::SwitchWeapon(int holsterIndex, int activateIndex) {
    co_await startRoutine(HolsterWeapon(holsterIndex));
    activeWeaponIndex = activateIndex;
    co_await startRoutine(ActivateWeapon(activateIndex));
    show(scopetypesUI, true);
}

// Marks the hands holstered and hides the scope and reload buttons even for an empty slot, then
// stops there. With a gun it goes on to play the holster animation and finishes when rigTime()
// reaches 1.
sl::Routine ActiveWeapon::HolsterWeapon(int index) {
    // The drawn gun goes to the back in the hands (the callers may have cleared `Active` first).
    const bool wasOut = !isHolstered && index == activeWeaponIndex;
    isHolstered = true;
    show(scopeUI, false);
    show(reloadUi, false);
    RaycastWeapon* w = GetWeapon(index);
    if (!w) co_return;
    if (wasOut || w->Active) mChanging = w;
    // Dropped before the animation, so the gun no longer counts as drawn while mChanging still
    // reports it to GunInHands().
    w->Active = false;
    co_await sl::EndOfFrame{};
    if (sl::Animator* rig = rigController.get()) rig->setBool("Holster_weapon", true);
    // Gives the rig a frame to react to the bool; read at once, rigTime() could still report the
    // previous animation as finished.
    co_await sl::EndOfFrame{};
    while (rigTime(rigController) < 1.0f) co_await sl::EndOfFrame{};
    mChanging = nullptr;
}

// Draws the gun in a slot, then selects the scope remembered for that slot. An empty slot skips
// the draw and leaves isHolstered as it was, but the buttons are still shown and the scope still
// selected.
sl::Routine ActiveWeapon::ActivateWeapon(int index) {
    show(scopeUI, true);
    show(reloadUi, true);
    if (RaycastWeapon* w = GetWeapon(index)) {
        // A handle is kept across the waits instead of the pointer, because the gun may be dropped
        // and destroyed while the animation runs.
        const sl::Handle<RaycastWeapon> gun(w);
        mChanging = w;
        if (sl::Animator* rig = rigController.get()) {
            rig->setBool("Holster_weapon", false);
            rig->play("EquipRifle_" + w->Gunposition, 0, 0.0f);
        }
        co_await sl::EndOfFrame{};
        // The gun can fire from 45 % of the draw on.
        while (rigTime(rigController) < 0.45f) co_await sl::EndOfFrame{};
        if (RaycastWeapon* g = gun.get()) g->Active = true;
        mChanging = nullptr;
        isHolstered = false;
    }
    if (ScopeSwitch* chooser = scopechange.get()) chooser->SelectScope(index == 2 ? SecScope : PrimScope);
}

// Toggles the slot-0 gun: if drawn it is put away, otherwise SwitchWeapon(2, 0) holsters slot 2
// and draws it. Active is cleared here at once, so HolsterWeapon() has to recognise the gun by
// isHolstered and activeWeaponIndex.
void ActiveWeapon::changePrimaryweapon() {
    if (!primray) return; // no gun was ever equipped in slot 0
    check = primray->Active;
    show(scopetypesUI, false);
    if (check) {
        primray->Active = false;
        ToggleActiveWeapon();
    } else {
        SetActivateWeapon(0);
    }
}

// Does for slot 2 what changePrimaryweapon() does for slot 0, drawing through SwitchWeapon(0, 2).
void ActiveWeapon::changePrimarySecweapon() {
    if (!secprimray) return;
    check = secprimray->Active;
    show(scopetypesUI, false);
    if (check) {
        secprimray->Active = false;
        ToggleActiveWeapon();
    } else {
        SetActivateWeapon(2);
    }
}

// The index-1 gun is never assigned; kept callable for controls bound to it.
void ActiveWeapon::changesecondaryweapon() {
    if (!Secondwe) return;
}

// Prefers the drawn gun of the active slot and falls back to mChanging, which covers the frames of
// a draw or holster in which Active is false.
RaycastWeapon* ActiveWeapon::GunInHands() const {
    if (RaycastWeapon* g = GetActiveweapon(); g && g->Active) return g;
    RaycastWeapon* g = mChanging.get();
    // Only a gun still in a slot: one dropped or taken away meanwhile is not held.
    return g && (g == GetWeapon(0) || g == GetWeapon(2)) ? g : nullptr;
}

// Deactivating the player stops the draw and holster routines: nothing is half-way any more.
void ActiveWeapon::onDisable() { mChanging = nullptr; }

// check is forced to true so that ToggleActiveWeapon() holsters and never draws. Unlike the change
// functions, this leaves Active for HolsterWeapon() to clear.
void ActiveWeapon::Fist() {
    if (GetWeapon(0) && drawn(primray)) {
        check = true;
        ToggleActiveWeapon();
    }
    if (GetWeapon(2) && drawn(secprimray)) {
        check = true;
        ToggleActiveWeapon();
    }
}

// Notes in prim and prim2 which gun was out and puts it away through the toggling change
// functions. With the slot-0 gun drawn, prim becomes true and changePrimaryweapon() holsters it;
// on leaving the car Active is false, so the same call in CarWeaponExit() draws it again.
void ActiveWeapon::CarWeaponEnter() {
    if (GetWeapon(0)) prim = drawn(primray);
    if (prim) changePrimaryweapon();
    if (Secondwe) seco = false;
    if (seco) changesecondaryweapon();
    if (GetWeapon(2)) prim2 = drawn(secprimray);
    if (prim2) changePrimarySecweapon();
}

void ActiveWeapon::CarWeaponExit() {
    if (prim) {
        changePrimaryweapon();
        // Cleared so that a second exit without an entry in between does not toggle the gun again.
        prim = false;
    }
    if (seco) {
        changesecondaryweapon();
        seco = false;
    }
    if (prim2) {
        changePrimarySecweapon();
        prim2 = false;
    }
}

// Detaches the guns of both slots from the player and makes them physical: the box collider is
// enabled, and a body of mass 3 is added unless the gun already has one. The slot entries and the
// HUD are not changed here.
void ActiveWeapon::DropWeapon() {
    for (int slot : {2, 0}) {
        RaycastWeapon* w = GetWeapon(slot);
        if (!w) continue;
        sl::SceneObject& g = w->object();
        g.transform().setParent(nullptr, true);
        if (sl::BoxCollider* box = g.getComponent<sl::BoxCollider>()) box->setEnabled(true);
        if (!g.getComponent<sl::RigidBody>()) g.addComponent<sl::RigidBody>().mass = 3;
    }
}

// Empties a slot together with what displays it: the widget's gun, the gun object, the slot
// picture and the ammunition counter, which goes to 0 and 0. The inventory panel is left to the
// caller, and removeFromInventory() destroys it after this call.
void ActiveWeapon::dropSlot(int slot) {
    AmmoWidget* counters = widget.get();
    const sl::Handle<RaycastWeapon>& last = slot == 0 ? primray : secprimray;
    if (counters) (slot == 0 ? counters->primary : counters->seconary) = nullptr;
    // Has to be asked before the gun is destroyed below. Setting isHolstered and zeroing the IK
    // weight together is what lets update() turn melee on; a gun already put away leaves the hands
    // as they are.
    if (drawn(last)) {
        isHolstered = true;
        if (sl::Rig* ik = handIK.get()) ik->weight = 0;
        if (sl::Animator* rig = rigController.get()) rig->play("WeaponUnArmed", 0, 0.0f);
    }
    if (RaycastWeapon* w = GetWeapon(slot); w && !w->object().destroyed()) scene().destroy(w->object());
    equipped_weapon[std::size_t(slot)] = nullptr;
    show(scopetypesUI, false);
    if (sl::Image* img = (slot == 0 ? Primweaponimage : SeconPrimImag).get()) img->sprite = noneSprite;
    if (AmmoWidget* a = ammoWidget.get()) {
        if (slot == 0) a->ReloadRefreshP(0, 0);
        else a->ReloadRefreshP2(0, 0);
    }
}

void ActiveWeapon::DropWeaponslot1() { dropSlot(0); }
void ActiveWeapon::DropWeaponslot2() { dropSlot(2); }

// Copies the slot's template into the inventory list and keeps the copy in Weaponone or weapontwo,
// where removeFromInventory() looks for it. Without a template nothing is created; a null gun
// still gets a panel, but with no name or picture set.
void ActiveWeapon::createPanel(int slot, const RaycastWeapon* gun) {
    const sl::SceneObject* tpl = (slot == 0 ? weaponpanel1 : weaponPanel2).get();
    if (!tpl) return;
    sl::Transform* parent = itemlist ? &itemlist->transform() : nullptr;
    sl::SceneObject& panel = scene().instantiate(*tpl, parent);
    panel.setActive(true);
    (slot == 0 ? Weaponone : weapontwo) = &panel;
    if (ItemListEntry* entry = panel.getComponent<ItemListEntry>()) entry->standFor(item, player.get());
    // Named and pictured after the gun; the inventory gives it its item record when it has one.
    if (!gun) return;
    // The children are found by name, so renaming them in the template would leave the panel
    // without the gun's name or picture.
    if (sl::Transform* t = panel.transform().find("WeaponName"))
        if (sl::Text* text = t->object().getComponent<sl::Text>()) text->text = gun->WeaponName;
    if (sl::Transform* t = panel.transform().find("WeaponIcon"))
        if (sl::Image* img = t->object().getComponent<sl::Image>()) img->sprite = gun->weaponimage;
}

void ActiveWeapon::createslot1() { createPanel(0, primray.get()); }
void ActiveWeapon::createslot2() { createPanel(2, secprimray.get()); }

void ActiveWeapon::update() {
    const sl::Rig* ik = handIK.get();
    // Needs both a zero IK weight and isHolstered; a missing IK rig counts as weight 0.
    melee = (!ik || ik->weight == 0) && isHolstered;
    RaycastWeapon* w = GetWeapon(activeWeaponIndex);
    MyButton* button = button1.get();
    if (w && !isHolstered) {
        // Without a crosshair target the gun aims at a point 1000 units straight ahead of its
        // muzzle.
        const glm::vec3 target = crossHairTarget ? crossHairTarget->transform().position()
                                                 : w->muzzlePosition() + w->transform().forward() * 1000.0f;
        w->UpdateWeapon(scene().time().deltaTime(), target);
        if (button) button->fire = true;
    }
    sl::Animator* rig = rigController.get();
    if (w && button && button->buttonPressed) {
        if (rig) rig->setBool(mFire, true);
        // During a stealth kill Aim is not raised. Unless the player is already aiming or in first
        // person, the check below then clears the fire flag again in the same frame.
        if (Myplayer::Instance && !(Actionanim::Instance && Actionanim::Instance->StealthKill)) Myplayer::Instance->Aim = true;
        bindRecoil(*w, false);
    }
    if (w && Myplayer::Instance && !Myplayer::Instance->Aim && !Myplayer::Instance->Fps)
        if (rig) rig->setBool(mFire, false);
    if (scene().actions().down("SwitchWeapon")) ToggleActiveWeapon(); // X unless rebound
}

// ---- scopes ----

void ActiveWeapon::ScopeChanger(int scoptype, int scopelist) {
    RaycastWeapon* w = GetActiveweapon();
    // Each slot remembers its own scope: ActivateWeapon() selects the stored list entry on each
    // draw, and Equip() applies the stored type to a new gun. With no gun drawn, nothing is
    // changed or stored.
    if (GetWeapon(0) && drawn(primray)) {
        if (w) w->ScopeChange(scoptype);
        PrimScope = scopelist;
        PrimScopeType = scoptype;
    }
    if (GetWeapon(2) && drawn(secprimray)) {
        if (w) w->ScopeChange(scoptype);
        SecScope = scopelist;
        SecScopeType = scoptype;
    }
}

// Changes the active gun only. The stored scope type of the slot stays the same, so a gun equipped
// later does not take over this choice.
void ActiveWeapon::ScopeModelchange(int scoptype) {
    if (RaycastWeapon* w = GetActiveweapon()) w->ScopeChange(scoptype);
}

// Toggles scoped aiming for the active gun. Going in needs a scope camera on the gun, and that is
// checked before the first change so that a gun without one leaves the view and HUD untouched.
void ActiveWeapon::Scope() {
    RaycastWeapon* w = GetActiveweapon();
    if (!w) return;
    Myplayer* me = Myplayer::Instance;
    if (!scoped) {
        sl::Camera* scopeCam = w->ScopeCamer.get();
        if (!scopeCam) {
            sl::Log::write("ActiveWeapon: " + w->object().path() + " has no scope camera; aiming through a scope is not possible");
            return;
        }
        if (CrossHairTarget* c = crossHair.get()) c->maincamera = scopeCam;
        const glm::vec3 offset = w->scopeoffset;
        // ScopeValue also selects the branch in Scoped(). A scope camera at exactly 8 degrees
        // gives 40, which sets only the first-person field of view; any other angle shows the lens
        // and gives 30, which adds depth of field and the gun's camera offset.
        if (scopeCam->fieldOfView == 8.0f) {
            ScopeValue = 40;
        } else {
            show(w->ScopeLens, true);
            ScopeValue = 30;
        }
        if (sl::Animator* rig = rigController.get()) {
            rig->setFloat("ScopeAnim", float(w->ScopeAnimType));
            rig->setBool("Scope", true);
        }
        if (sl::Animator* ui = RecoilUIontroller.get()) ui->play("Scopeon", 0, 0.0f);
        show(Crosshair, false);
        show(scopetypesUI, false);
        show(NoneScopeui, false);
        // isFPS records that the player was in first person already. Coming from third person it
        // is false: the view is switched here and switched back on leaving the scope, while a
        // player who began in first person stays there.
        if (me && me->Fps) {
            isFPS = true;
        } else {
            isFPS = false;
            if (me) me->ChangeTpsFps();
        }
        show(FPSTPSButton, false);
        startRoutine(Scoped(offset));
        scoped = true;
    } else {
        if (CrossHairTarget* c = crossHair.get()) c->maincamera = maincam;
        if (sl::Animator* rig = rigController.get()) rig->setBool("Scope", false);
        show(w->ScopeLens, false);
        show(Crosshair, true);
        show(scopetypesUI, true);
        show(NoneScopeui, true);
        if (isFPS) isFPS = false;
        else if (me) me->ChangeTpsFps();
        show(FPSTPSButton, true);
        UnScoped();
        scoped = false;
    }
}

sl::Routine ActiveWeapon::Scoped(glm::vec3 offset) {
    show(Mapsprite, false);
    // Saved on entry so that UnScoped() can put back the mask the main camera had before aiming.
    if (const sl::Camera* cam = maincam.get()) mask = cam->cullingMask;
    // Gives the scope animations started by Scope() a quarter of a second before the field of view
    // changes.
    co_await sl::WaitForSeconds{0.25f};
    sl::FirstPersonCamera* fps = Myplayer::Instance ? Myplayer::Instance->vcamFps.get() : nullptr;
    if (ScopeValue != 40) {
        if (sl::DepthOfField* dof = depth.get()) dof->active = true;
        if (fps) fps->fieldOfView = 30;
        if (sl::CameraOffset* o = Camoffset.get()) o->offset = offset;
    } else if (fps) {
        fps->fieldOfView = 40;
    }
}

// Returns to fixed values, a 50 degree field of view and an offset of (0, 0.1, 0.08), not to what
// was set before aiming; only the culling mask comes from a saved value. A change to the normal
// first-person view has to be repeated here.
void ActiveWeapon::UnScoped() {
    if (sl::DepthOfField* dof = depth.get()) dof->active = false;
    show(Mapsprite, true);
    if (Myplayer::Instance)
        if (sl::FirstPersonCamera* fps = Myplayer::Instance->vcamFps.get()) fps->fieldOfView = 50;
    if (sl::CameraOffset* o = Camoffset.get()) o->offset = glm::vec3(0, 0.1f, 0.08f);
    if (sl::Camera* cam = maincam.get()) cam->cullingMask = mask;
}

} // namespace game
