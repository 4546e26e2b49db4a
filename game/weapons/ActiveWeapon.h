#pragma once

#include "engine/anim/AnimatorParameterId.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace sl {
class Animator;
class Camera;
class CameraOffset;
class DepthOfField;
class FirstPersonCamera;
class Image;
class OrbitCamera;
class Rig;
} // namespace sl

namespace game {

class AmmoWidget;
class CrossHairTarget;
class MyButton;
class RaycastWeapon;
class ReloadWeapon;
class ScopeSwitch;

// The player's weapon manager: two slots (0 on the right, 2 on the left), the draw and holster
// animations of the weapon rig, the drawn gun driven every frame at the crosshair's point, the
// HUD kept in step (slot pictures, ammunition counters, crosshair, scope and reload buttons),
// and aiming through a scope.
class ActiveWeapon : public sl::Behaviour {
    SL_COMPONENT(ActiveWeapon)
public:
    enum WeaponSlot { Primary = 0, Secondary = 1, primarySec = 2 };

    static inline ActiveWeapon* Instance = nullptr;

    std::vector<sl::Handle<RaycastWeapon>> equipped_weapon = std::vector<sl::Handle<RaycastWeapon>>(3);
    int activeWeaponIndex = 0;
    bool isHolstered = true;
    bool check = false;
    // True while the player holds no gun: recomputed every frame.
    bool melee = true;
    sl::Handle<sl::SceneObject> primaryWe, SecprimaryWe, Secondwe;
    sl::Handle<RaycastWeapon> primray, secprimray;
    // The item record (data/items/) of the gun being equipped, handed to its inventory entry.
    std::string item;
    bool prim = false, seco = false, prim2 = false; // drawn when the player got into a car
    sl::Handle<sl::Animator> rigController;
    sl::Handle<sl::Animator> RecoilUIontroller;
    sl::Handle<sl::Rig> handIK;
    std::vector<sl::Handle<sl::SceneObject>> weaponSlots; // carry points per slot
    sl::Handle<sl::SceneObject> crossHairTarget;
    sl::Handle<MyButton> button1;
    sl::Handle<sl::OrbitCamera> playerCamera;
    sl::Handle<sl::FirstPersonCamera> playerFPSCamera;
    sl::Handle<AmmoWidget> widget, ammoWidget;
    sl::Handle<ReloadWeapon> Ammo;
    sl::Handle<ScopeSwitch> scopechange;
    int PrimScope = 0, SecScope = 0, PrimScopeType = 0, SecScopeType = 0;
    sl::Handle<sl::Image> Primweaponimage, SeconPrimImag;
    std::string noneSprite;
    sl::Handle<sl::SceneObject> weaponpanel1, weaponPanel2, itemlist, Weaponone, weapontwo, player;
    sl::Handle<sl::SceneObject> Crosshair, scopeUI, scopetypesUI, reloadUi;
    // The HUD hit marker, handed to the player's guns when they are made.
    sl::Handle<sl::SceneObject> HitMarker;
    // The HUD's mark of a kill, handed to the player's guns like the hit marker (none: no mark).
    sl::Handle<sl::SceneObject> KillMarker;
    // Standing third-person camera offset that uncrouching restores.
    glm::vec3 tpscamoffset{0.0f};

    // Aiming through a scope.
    sl::Handle<sl::Camera> maincam;
    sl::LayerMask mask = sl::LayerMask::all();
    float ScopeValue = 40;
    bool scoped = false;
    bool isFPS = false;
    sl::Handle<CrossHairTarget> crossHair;
    sl::Handle<sl::CameraOffset> Camoffset;
    sl::Handle<sl::SceneObject> Mapsprite, NoneScopeui, FPSTPSButton, postprocessor;
    sl::Handle<sl::DepthOfField> depth;

    void describe(sl::Describer& d) override;

    void Equip(RaycastWeapon* newWeapon);
    RaycastWeapon* GetWeapon(int index) const;
    RaycastWeapon* GetActiveweapon() const { return GetWeapon(activeWeaponIndex); }
    // The gun the hands carry: the drawn gun, or the one being drawn or put away. It sits in the
    // hands for the whole of those animations, though it fires only once drawn (`Active`).
    RaycastWeapon* GunInHands() const;
    void SetActivateWeapon(int slot);
    void ToggleActiveWeapon();
    sl::Routine SwitchWeapon(int holsterIndex, int activateIndex);
    sl::Routine HolsterWeapon(int index);
    sl::Routine ActivateWeapon(int index);
    void changePrimaryweapon();
    void changePrimarySecweapon();
    void changesecondaryweapon();
    void Fist();
    void CarWeaponEnter();
    void CarWeaponExit();
    void DropWeapon();
    void DropWeaponslot1();
    void DropWeaponslot2();
    void createslot1();
    void createslot2();

    void ScopeChanger(int scoptype, int scopelist);
    void ScopeModelchange(int scoptype);
    void Scope();
    sl::Routine Scoped(glm::vec3 offset);
    void UnScoped();
    void ExecuteScope1() {}
    void ExecuteScope2() {}

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onDisable() override;

private:
    void bindRecoil(RaycastWeapon& w, bool all);
    void refreshCounter(RaycastWeapon& w, int slot);
    void dropSlot(int slot);
    void createPanel(int slot, const RaycastWeapon* gun);
    void removeFromInventory(int slot);
    sl::AnimatorParameterId mFire{"fire"}; // set every frame while the fire button is held
    sl::Handle<RaycastWeapon> mChanging; // being drawn or put away, until its routine ends
};

} // namespace game
