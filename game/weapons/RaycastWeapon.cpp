/*
 * Fires bullets that fly over several frames and settles what each one hits. UpdateWeapon drives
 * it: it reads the fire button for a player's gun, moves the live bullets, removes the finished
 * ones and then fires, in that order. SimulateBullet turns elapsed time into a path segment and
 * RaycastSegment casts a ray along it; a hit sends out feedback, push and damage and ends the
 * bullet through its time. The bullets list and nextShotTime carry over between calls, and Aiweap
 * switches off the player's button, tracer, recoil and markers.
 */
#include "game/weapons/RaycastWeapon.h"

#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/Breakable.h"
#include "game/weapons/BulletFeedback.h"
#include "game/weapons/Health.h"
#include "game/weapons/HitBox.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSound.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kScopeKinds = 5;
constexpr float kImpactPush = 20.0f; // impulse of a bullet on a rigid body, N s

bool finite(float v) { return std::isfinite(v); }

// Impact effect entry by the hit object's tag.
int impactIndex(const std::string& tag) {
    if (tag == "Water") return 0;
    if (tag == "Tree") return 1;
    if (tag == "Ground") return 2;
    // Index 4 also makes a player's gun show the hit marker, so a tag added here counts as a body
    // in RaycastSegment.
    if (tag == "Enemy" || tag == "Player") return 4;
    return 3;
}

} // namespace

void RaycastWeapon::describe(sl::Describer& d) {
    d.field("weaponSlot", weaponSlot, {0, 2});
    d.field("Ammotype", Ammotype, {0, 3});
    d.field("indexofWeapon", indexofWeapon, {0, 2});
    d.field("sound", sound);
    d.field("ScopeAnimType", ScopeAnimType, {0, 2});
    d.field("weaponimage", weaponimage);
    d.field("layerMask", layerMask);
    d.field("isFiring", isFiring);
    d.field("fireRate", fireRate, {1, 100, "1/s"});
    d.field("MuzzleFlash", MuzzleFlash);
    d.field("bulletshell", bulletshell);
    d.field("Hiteffect", Hiteffect);
    d.field("tracereffect", tracereffect);
    d.field("bulletSpeed", bulletSpeed, {1, 100000, "m/s"});
    d.field("bulletDrop", bulletDrop, {0, 1000, "m/s^2"});
    d.field("weaponAnim", weaponAnim);
    d.field("Aiweap", Aiweap);
    d.field("WeaponName", WeaponName);
    d.field("Code", Code);
    d.field("damage", damage, {0, 1000000});
    d.field("ammoCount", ammoCount, {0, 1000000000});
    d.field("clipSize", clipSize, {0, 1000});
    d.field("CameraScopeOffset", CameraScopeOffset, {-10, 10, "m"});
    d.field("scopeoffset", scopeoffset, {-10, 10, "m"});
    d.field("view", view, {1, 179, "deg"});
    d.field("raycastorigin", raycastorigin);
    d.field("HitMarker", HitMarker);
    d.field("ScopeLens", ScopeLens);
    d.field("ScopeCamer", ScopeCamer);
    d.field("Scopes", Scopes);
    d.field("Active", Active);
    d.field("Gunposition", Gunposition);
    d.field("magazine", magazine);
    d.field("recoil", recoil);
    d.field("maxLifetime", maxLifetime, {0, 60, "s"});
    d.field("nextShotTime", nextShotTime, {-1e9, 1e9, "s"});
    d.field("feedback", feedback);
    d.field("KillMarker", KillMarker);
    d.field("killMarkTime", killMarkTime, {0, 10, "s"});
    d.op("StartFiring", [this] { StartFiring(); });
    d.op("StopFiring", [this] { StopFiring(); });
    d.op("HitMarkenable", [this] { HitMarkenable(); });
    d.op("HitMarkDisable", [this] { HitMarkDisable(); });
    d.op("ScopeChange", [this](int kind) { ScopeChange(kind); });
}

// Stops at the first bad field. Each comma chain fills field and why from left to right and then
// returns its last operand, false.
bool RaycastWeapon::checkData(std::string& field, std::string& why) const {
    if (fireRate <= 0) return field = "fireRate", why = "the fire rate must be at least 1 shot per second", false;
    if (!raycastorigin) return field = "raycastorigin", why = "a gun needs a muzzle point", false;
    if (!finite(bulletSpeed)) return field = "bulletSpeed", why = "the bullet speed must be a finite number", false;
    if (!finite(bulletDrop)) return field = "bulletDrop", why = "the bullet drop must be a finite number", false;
    if (!finite(damage)) return field = "damage", why = "the damage must be a finite number", false;
    // With an infinite or NaN lifetime the comparison in DestroyBullet would stay false for a
    // bullet that hits nothing, and it would never leave the list.
    if (!finite(maxLifetime) || maxLifetime < 0)
        return field = "maxLifetime", why = "the bullet lifetime must be a finite number of seconds", false;
    return true;
}

void RaycastWeapon::awake() {
    Instance = this;
    mWorld = &scene().system<sl::PhysicsWorld>();
    // Player bullets hit the enemies' body parts, enemy bullets the player's.
    const int opponents = sl::Layers::nameToLayer(Aiweap ? "AiHitbox" : "Hitbox");
    // A project without that layer gives a negative index, and the mask then stays as it was
    // loaded.
    if (opponents >= 0) layerMask = layerMask | sl::LayerMask::of(opponents);
    // The weapon manager's hit marker replaces the one from the data, while a kill marker that is
    // already set is kept. Both need the manager to exist before this gun wakes.
    if (!Aiweap && ActiveWeapon::Instance) HitMarker = ActiveWeapon::Instance->HitMarker;
    if (!Aiweap && ActiveWeapon::Instance && !KillMarker) KillMarker = ActiveWeapon::Instance->KillMarker;
    if (!recoil) recoil = object().getComponent<WeaponRecoil>();
    // A bad count in the level data would never refill sensibly; start from an empty magazine.
    if (ammoCount < 0 || clipSize < 0) {
        sl::Log::write("RaycastWeapon: " + object().path() + ": a negative magazine (ammoCount " +
                       std::to_string(ammoCount) + ", clipSize " + std::to_string(clipSize) + ") is read as 0");
        ammoCount = std::max(ammoCount, 0);
        clipSize = std::max(clipSize, 0);
    }
    // Room for every bullet the gun can have in the air, so firing does not allocate.
    const float inAir = float(std::max(fireRate, 1)) * (finite(maxLifetime) ? std::min(maxLifetime, 10.0f) : 3.0f);
    bullets.reserve(std::size_t(inAir) + 4);
}

void RaycastWeapon::onDestroy() {
    // A gun created later may have taken over Instance, which must then stay set.
    if (Instance == this) Instance = nullptr;
}

glm::vec3 RaycastWeapon::muzzlePosition() const {
    if (const sl::SceneObject* m = raycastorigin.get()) return m->transform().position();
    return transform().position();
}

bool RaycastWeapon::triggerHeld() const { return MyButton::Instance && MyButton::Instance->buttonPressed; }

void RaycastWeapon::UpdateWeapon(float deltaTime, glm::vec3 target) {
    const bool held = !Aiweap && triggerHeld();
    if (held) {
        // Once per press, loaded or not: the player hears the trigger even on an empty gun.
        if (!isFiring)
            if (WeaponSound* s = sound.get()) s->triger();
        isFiring = true;
    }
    // Moving and removing come before firing, so a new bullet has time 0 at the end of this call
    // and covers its first segment in the next one.
    SimulateBullet(deltaTime);
    DestroyBullet();
    if (isFiring) updateFiring(deltaTime, target);
    // Cleared after firing, so a StartFiring on a player's gun still gets one updateFiring call
    // without the button. An enemy's gun keeps isFiring until StopFiring.
    if (!Aiweap && !held) isFiring = false;
}

void RaycastWeapon::updateFiring(float /*deltaTime*/, glm::vec3 target) {
    if (fireRate <= 0) {
        // Set at run time past the load checks: the gun stays silent instead of dividing by 0.
        if (!mWarnedRate) sl::Log::write("RaycastWeapon: " + object().path() + ": fire rate " +
                                         std::to_string(fireRate) + " is not above 0; the gun does not fire");
        // One line per gun, since this branch is reached on every call while the gun is firing.
        mWarnedRate = true;
        return;
    }
    const float now = scene().time().time();
    if (isFiring && nextShotTime <= now) {
        FireBullet(target);
        // Counted from now and not from the previous due time, so shots missed in a long frame are
        // not made up. At 10 shots per second the next one is due 0.1 s later, and a 0.5 s hitch
        // still yields one shot, not five.
        nextShotTime = now + 1.0f / float(fireRate);
    }
}

void RaycastWeapon::FireBullet(glm::vec3 target) {
    // An empty magazine ends the shot before the flash, the shell, the sound and the recoil; the
    // trigger click in UpdateWeapon is the only thing heard.
    if (ammoCount <= 0) return;
    --ammoCount;
    for (const auto& flash : MuzzleFlash)
        if (sl::ParticleSystem* p = flash.get()) p->emit(1);
    if (sl::Animator* a = weaponAnim.get(); a && !Code.empty()) a->play(Code, -1, 0.0f);
    if (sl::ParticleSystem* shell = bulletshell.get()) shell->emit(1);
    if (WeaponSound* s = sound.get()) s->Fire();

    const glm::vec3 muzzle = muzzlePosition();
    glm::vec3 direction = target - muzzle;
    const float len = glm::length(direction);
    // A target on the muzzle has no direction and would divide by zero; such a bullet gets no
    // speed and only falls under bulletDrop. Otherwise a target 50 m straight ahead gives a unit
    // vector, and the velocity has exactly the length bulletSpeed.
    direction = len > 1e-5f && finite(len) ? direction / len : glm::vec3(0.0f);
    bullets.push_back(CreateBullet(muzzle, direction * bulletSpeed));

    if (!Aiweap)
        if (WeaponRecoil* r = recoil.get()) r->GenerateRecoil(WeaponName);
}

Bullet RaycastWeapon::CreateBullet(glm::vec3 position, glm::vec3 velocity) {
    Bullet b;
    b.initialposition = position;
    b.initialVelocity = velocity;
    if (!Aiweap)
        if (const sl::SceneObject* t = tracereffect.get()) {
            sl::SceneObject& copy = scene().instantiate(*t, position, glm::quat(1, 0, 0, 0));
            // Activated explicitly, so the template in the scene can itself stay hidden.
            copy.setActive(true);
            if (sl::TrailRenderer* trail = copy.getComponent<sl::TrailRenderer>()) {
                trail->clear();
                trail->sample(scene().time().time());
            }
            b.tracer = &copy;
        }
    return b;
}

// Computed from the launch values and the total flight time, not added up step by step, so the
// frame rate does not bend the path. With speed 1000, drop 10 and t = 0.5 the bullet is 500 m
// along its line and 10 * 0.5 * 0.25 = 1.25 m below it.
glm::vec3 RaycastWeapon::GetPosition(const Bullet& bullet) const {
    const float t = bullet.time;
    return bullet.initialposition + bullet.initialVelocity * t + glm::vec3(0, -1, 0) * (bulletDrop * 0.5f * t * t);
}

void RaycastWeapon::SimulateBullet(float deltaTime) {
    // By index: a hit's consequences may reach game code that fires this gun again.
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        // Taken before the time advances. The end of one step is the start of the next by the same
        // formula, so the rays join without a gap that a thin wall could slip through.
        const glm::vec3 start = GetPosition(bullets[i]);
        bullets[i].time += deltaTime;
        const glm::vec3 end = GetPosition(bullets[i]);
        RaycastSegment(start, end, bullets[i]);
    }
}

void RaycastWeapon::DestroyBullet() {
    const float life = maxLifetime;
    // A bullet that reaches its lifetime has already had its last segment cast in this update. The
    // survivors keep their firing order.
    bullets.erase(std::remove_if(bullets.begin(), bullets.end(), [life](const Bullet& b) { return b.time >= life; }),
                  bullets.end());
}

// Handles one step of one bullet. A miss moves the tracer to the end and reports a possible near
// miss; a hit runs feedback, effect, marker and tracer first, then ends the bullet, and applies
// push and damage last, when game code may react.
void RaycastWeapon::RaycastSegment(glm::vec3 start, glm::vec3 end, Bullet& bullet) {
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    sl::RaycastHit hit;
    // A bullet standing still (aimed at its own muzzle, no drop) covers nothing and hits nothing.
    const bool cast = len > 0 && finite(len);
    const glm::vec3 unit = cast ? d / len : glm::vec3(0.0f);
    // The lookup covers a gun whose awake has not stored the world. Without any world the step
    // counts as a miss.
    sl::PhysicsWorld* world = mWorld ? mWorld : scene().findSystem<sl::PhysicsWorld>();
    if (!cast || !world || !world->raycast(start, unit, len, hit, layerMask, sl::QueryTriggers::Ignore)) {
        if (!Aiweap)
            if (sl::SceneObject* t = bullet.tracer.get()) t->transform().setPosition(end);
        if (BulletFeedback* f = feedback.get()) f->Passing(start, end, bullet);
        return;
    }
    if (BulletFeedback* f = feedback.get())
        // A bullet that hits a body is no near miss; one that lands behind the head is.
        if (f->Impact(hit) != BulletFeedback::Flesh) f->Passing(start, hit.point, bullet);

    // The tag comes from the hit transform's object, which need not be the collider's own object
    // that takes the damage below.
    const std::string& tag = hit.transform->object().tag;
    const int effect = impactIndex(tag);
    // A shorter effect list is allowed; the kinds beyond its end show nothing.
    if (effect < int(Hiteffect.size()))
        if (sl::ParticleSystem* p = Hiteffect[std::size_t(effect)].get()) {
            p->transform().setPositionAndRotation(hit.point, sl::Transform::lookRotation(hit.normal));
            p->emit(1);
        }
    // The tag alone decides the hit marker, while the kill mark below needs a HitBox with a
    // Health.
    if (effect == 4 && !Aiweap) {
        HitMarkenable();
        invoke([this] { HitMarkDisable(); }, 0.2f);
    }
    if (!Aiweap)
        if (sl::SceneObject* t = bullet.tracer.get()) t->transform().setPosition(hit.point);
    bullet.time = maxLifetime; // ends here; removed by this update's DestroyBullet

    // The collider's own object takes the push, the damage and the strength loss.
    sl::SceneObject& o = hit.collider->object();
    // The push follows the bullet's direction and does not depend on its damage or speed. On a
    // free 4 kg body hit in line with its centre, 20 N s adds 5 m/s.
    if (sl::RigidBody* rb = o.getComponent<sl::RigidBody>()) rb->addForceAtPosition(unit * kImpactPush, hit.point, sl::ForceMode::Impulse);
    if (HitBox* box = o.getComponent<HitBox>()) {
        const Health* h = box->health.get();
        // Read before the damage, because a dead body can be hit again and must not count as
        // another kill. With 25 health and 40 damage it goes from 25 to -15 and the mark shows;
        // the next hit starts at -15 and shows none.
        const bool wasAlive = h && h->currentHealth > 0;
        box->OnRaycastHit(*this, unit);
        // This bullet killed: the player sees a mark of its own, longer than the hit marker's.
        if (!Aiweap && wasAlive && box->health && box->health->currentHealth <= 0 && KillMarker) {
            KillMarkenable();
            invoke([this] { KillMarkDisable(); }, killMarkTime);
        }
    }
    for (const auto& c : o.components())
        if (auto* prop = dynamic_cast<Breakable*>(c.get()); prop && !c->destroyed()) {
            prop->SpawnFracture(damage);
            break;
        }
}

void RaycastWeapon::HitMarkenable() {
    if (sl::SceneObject* m = HitMarker.get()) m->setActive(true);
}

void RaycastWeapon::HitMarkDisable() {
    if (sl::SceneObject* m = HitMarker.get()) m->setActive(false);
}

void RaycastWeapon::KillMarkenable() {
    if (sl::SceneObject* m = KillMarker.get()) m->setActive(true);
}

void RaycastWeapon::KillMarkDisable() {
    if (sl::SceneObject* m = KillMarker.get()) m->setActive(false);
}

void RaycastWeapon::ScopeChange(int scoptype) {
    for (int i = 0; i < kScopeKinds && i < int(Scopes.size()); ++i)
        if (sl::SceneObject* s = Scopes[std::size_t(i)].get()) s->setActive(i == scoptype);
    if (scoptype < 0 || scoptype >= kScopeKinds) {
        sl::Log::write("RaycastWeapon: " + object().path() + ": scope kind " + std::to_string(scoptype) +
                       " is not one of 0..4; the scope camera and offset stay as they were");
        return;
    }
    const auto k = std::size_t(scoptype);
    // Both lists are checked before either is used, so the field of view and the offset change
    // together. With three entries, kind 3 shows its model but leaves both values alone.
    if (k >= view.size() || k >= CameraScopeOffset.size()) {
        sl::Log::write("RaycastWeapon: " + object().path() + ": no field of view or camera offset for scope kind " +
                       std::to_string(scoptype) + "; the scope camera and offset stay as they were");
        return;
    }
    // A missing camera is only logged; the aiming offset below is still set.
    if (sl::Camera* cam = ScopeCamer.get()) cam->fieldOfView = float(view[k]);
    else sl::Log::write("RaycastWeapon: " + object().path() + ": no scope camera to set the field of view on");
    scopeoffset = CameraScopeOffset[k];
}

} // namespace game
