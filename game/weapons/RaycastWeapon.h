#pragma once

#include "game/weapons/Bullet.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace sl {
class Animator;
class Camera;
class ParticleSystem;
class PhysicsWorld;
} // namespace sl

namespace game {

class BulletFeedback;
class WeaponRecoil;
class WeaponSound;

// The one gun of the game, for the player (driven by the weapon manager and the fire button)
// and for the enemies (`Aiweap`, driven through StartFiring/StopFiring). A shot is a simulated
// bullet that drops under `bulletDrop`; every UpdateWeapon call moves each live bullet along
// its path and casts one ray over the piece it covered, and the first thing hit ends it.
class RaycastWeapon : public sl::Behaviour {
    SL_COMPONENT(RaycastWeapon)
public:
    // The gun created last.
    static inline RaycastWeapon* Instance = nullptr;

    int weaponSlot = 0;           // slot kind of the template (0 Primary, 1 Secondary, 2 primarySec)
    int Ammotype = 0;             // 0 7 mm, 1 5 mm, 2 9 mm, 3 sniper
    int indexofWeapon = 0;        // player slot the gun sits in, 0 or 2
    sl::Handle<WeaponSound> sound;
    int ScopeAnimType = 0;
    std::string weaponimage;      // HUD picture (sprite name)
    sl::LayerMask layerMask;      // layers the bullets hit; the opponents' body parts are added
    bool isFiring = false;
    int fireRate = 2;             // shots per second
    std::vector<sl::Handle<sl::ParticleSystem>> MuzzleFlash;
    sl::Handle<sl::ParticleSystem> bulletshell;
    // Impact effects: 0 "Water", 1 "Tree", 2 "Ground", 3 anything else, 4 "Enemy"/"Player".
    std::vector<sl::Handle<sl::ParticleSystem>> Hiteffect;
    sl::Handle<sl::SceneObject> tracereffect; // template copied once per player shot
    float bulletSpeed = 1000;     // metres per second
    float bulletDrop = 0;         // metres per second squared, downwards
    sl::Handle<sl::Animator> weaponAnim;
    bool Aiweap = false;
    std::string WeaponName;       // suffix of the recoil animation states
    std::string Code;             // firing state played on weaponAnim at every shot
    float damage = 10;
    int ammoCount = 0;
    int clipSize = 0;
    std::vector<glm::vec3> CameraScopeOffset; // first-person camera offset per scope kind
    glm::vec3 scopeoffset{0.0f};
    std::vector<int> view;                    // scope camera field of view per scope kind
    sl::Handle<sl::SceneObject> raycastorigin; // the muzzle
    sl::Handle<sl::SceneObject> HitMarker;
    sl::Handle<sl::SceneObject> ScopeLens;
    sl::Handle<sl::Camera> ScopeCamer;
    std::vector<sl::Handle<sl::SceneObject>> Scopes;
    bool Active = false;
    std::string Gunposition;      // "Right" or "Left"
    sl::Handle<sl::SceneObject> magazine;
    sl::Handle<WeaponRecoil> recoil;
    std::vector<Bullet> bullets;  // live bullets in firing order
    float maxLifetime = 3;        // seconds
    float nextShotTime = 0;       // game clock of the earliest next shot
    // Impact sounds and marks by surface and the near-miss crack; none: bullets land silently.
    sl::Handle<BulletFeedback> feedback;
    // The HUD's kill mark (player guns only, set on creation from the weapon manager): shown for
    // `killMarkTime` seconds when a bullet takes a living body to 0 health or below.
    sl::Handle<sl::SceneObject> KillMarker;
    float killMarkTime = 0.6f;

    void describe(sl::Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    // The per-frame entry: advances the bullets and fires at `target` (a world point) while the
    // trigger is held. deltaTime in seconds.
    void UpdateWeapon(float deltaTime, glm::vec3 target);
    void StartFiring() { isFiring = true; }
    void StopFiring() { isFiring = false; }

    void updateFiring(float deltaTime, glm::vec3 target);
    void FireBullet(glm::vec3 target);
    Bullet CreateBullet(glm::vec3 position, glm::vec3 velocity);
    glm::vec3 GetPosition(const Bullet& bullet) const;
    void SimulateBullet(float deltaTime);
    void DestroyBullet();
    void RaycastSegment(glm::vec3 start, glm::vec3 end, Bullet& bullet);

    void HitMarkenable();
    void HitMarkDisable();
    void KillMarkenable();
    void KillMarkDisable();
    // Fits scope kind 0..4: shows its model, sets the scope camera's field of view and the
    // aiming offset. Another value hides every model and changes nothing else.
    void ScopeChange(int scoptype);

    // World position of the muzzle (the gun's own position when it has none).
    glm::vec3 muzzlePosition() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    bool triggerHeld() const;
    bool mWarnedRate = false;
    sl::PhysicsWorld* mWorld = nullptr; // the scene's world, looked up once; lives as long as the scene
};

} // namespace game
