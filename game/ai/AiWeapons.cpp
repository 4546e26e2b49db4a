#include "game/ai/AiWeapons.h"

#include "game/weapons/MeshSockets.h"
#include "game/ai/WeaponIK.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace game {

namespace {
// Sets an integer field of a component by its described name; false when it has none.
class IntFieldSetter : public sl::Describer {
public:
    IntFieldSetter(const char* name, int value) : mName(name), mValue(value) {}
    void fieldRef(const char* name, sl::FieldRef ref, const sl::FieldRange&) override {
        if (std::string_view(name) != mName) return;
        if (int* const* p = std::get_if<int*>(&ref)) {
            **p = mValue;
            done = true;
        }
    }
    bool done = false;

private:
    std::string_view mName;
    int mValue;
};
} // namespace

void AiWeapons::describe(sl::Describer& d) {
    d.field("currentWeapon", currentWeapon);
    d.field("animator", animator);
    d.field("weaponIK", weaponIK);
    d.field("currentTarget", currentTarget);
    d.field("inaccuracy", inaccuracy, {0, 100, "m"});
    d.op("ActivateWeapon", [this] { ActivateWeapon(); });
    d.op("DropWeapon", [this] { DropWeapon(); });
    d.op("SetFiring", [this](bool on) { SetFiring(on); });
    d.op("OnAnimationEvent", [this](const std::string& e) { OnAnimationEvent(e); });
}

void AiWeapons::start() {
    animator = object().getComponent<sl::Animator>();
    weaponIK = object().getComponent<WeaponIK>();
    // A gun that starts in the enemy's hands goes into the right hand's socket, so that the
    // aiming chain carries it.
    if (RaycastWeapon* w = currentWeapon.get())
        if (MeshSockets* sockets = object().getComponent<MeshSockets>()) sockets->Attach(w->transform(), MeshSockets::RightHand);
}

void AiWeapons::Equip(RaycastWeapon* weapon) { currentWeapon = weapon; }

void AiWeapons::SetTarget(sl::SceneObject* target) {
    if (WeaponIK* ik = weaponIK.get()) ik->targetTransform = target;
    currentTarget = target;
}

void AiWeapons::SetFiring(bool enabled) {
    RaycastWeapon* w = currentWeapon.get();
    if (!w) return;
    if (enabled) w->StartFiring();
    else w->StopFiring();
}

void AiWeapons::update() {
    sl::SceneObject* target = currentTarget.get();
    RaycastWeapon* w = currentWeapon.get();
    if (!target || !w) return;
    const WeaponIK* ik = weaponIK.get();
    const glm::vec3 offset = ik ? ik->targetOffset : glm::vec3(0.0f);
    const glm::vec3 aim = target->transform().position() + offset + sl::Random::insideUnitSphere() * inaccuracy;
    w->UpdateWeapon(sl::Time::deltaTime(), aim);
}

void AiWeapons::ActivateWeapon() { startRoutine(EquipWeapon()); }

sl::Routine AiWeapons::EquipWeapon() {
    if (sl::Animator* a = animator.get()) a->setBool("Equip", true);
    co_await sl::WaitForSeconds{0.5f};
    // Wait for the draw on the weapon layer to finish; without that layer there is nothing to wait for.
    for (;;) {
        sl::Animator* a = animator.get();
        if (!a || a->layerCount() < 2 || a->getCurrentStateInfo(1).normalizedTime >= 1) break;
        co_await sl::NextFrame{};
    }
    if (RaycastWeapon* w = currentWeapon.get())
        if (WeaponIK* ik = weaponIK.get()) ik->aimTransform = w->raycastorigin;
}

void AiWeapons::DropWeapon() {
    RaycastWeapon* w = currentWeapon.get();
    if (!w) return;
    sl::SceneObject& gun = w->object();
    gun.transform().setParent(nullptr, true);
    if (auto* box = gun.getComponent<sl::BoxCollider>()) box->setEnabled(true);
    if (auto* sphere = gun.getComponent<sl::SphereCollider>()) sphere->setEnabled(true);
    // The item the player can take carries what was left in the magazine.
    for (const auto& c : gun.components())
        if (std::string_view(c->typeName()) == "ShowItem") {
            IntFieldSetter qty("qty", w->ammoCount);
            c->describe(qty);
        }
    if (!gun.getComponent<sl::RigidBody>()) gun.addComponent<sl::RigidBody>();
    currentWeapon = nullptr;
}

} // namespace game
