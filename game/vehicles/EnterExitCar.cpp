/*
 * Moves the player between walking and driving. A trigger object named "pos" supplies the car,
 * seat, exit point and camera. DirectEnter then suspends the player's physics and runs EnterCar
 * and EnteredCar; DirectEXit picks an exit, places the player there and runs ExitCar and
 * ExitedCar. The inner steps can also arrive by name as registered operations, and some of them as
 * animation events. The entered flag blocks retargeting and double entry, while enter and exit
 * make update glide the player toward the seat or the exit point.
 */
#include "game/vehicles/EnterExitCar.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/player/checkclimb.h"
#include "game/vehicles/CarAnimationEvents.h"
#include "game/vehicles/CarAnimations.h"
#include "game/vehicles/CarComponent.h"
#include "game/vehicles/CarInputControl.h"
#include "game/weapons/ActiveWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/anim/BoneShape.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/input/InputActions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/vehicles/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>

namespace game {

namespace {

void show(const sl::Handle<sl::SceneObject>& h, bool on) {
    if (sl::SceneObject* o = h.get()) o->setActive(on);
}

// The reload behaviour is looked up by its registered name, so that cars work with whichever
// weapon behaviours the player carries.
sl::Behaviour* behaviourNamed(sl::SceneObject& o, const char* type) {
    // Takes the first live component with exactly this type name; one that is not a Behaviour
    // yields null through the cast.
    for (const auto& c : o.components())
        if (std::strcmp(c->typeName(), type) == 0 && !c->destroyed()) return dynamic_cast<sl::Behaviour*>(c.get());
    return nullptr;
}

} // namespace

void EnterExitCar::describe(sl::Describer& d) {
    d.field("animationEvents", animationEvents);
    d.field("carcomp", carcomp);
    d.field("TargetCar", TargetCar);
    d.field("anim", anim);
    d.field("CarCam", CarCam);
    d.field("Player", Player);
    d.field("feelookcam", feelookcam);
    d.field("seat", seat);
    d.field("enterpoint", enterpoint);
    d.field("car", car);
    d.field("EnterButton", EnterButton);
    d.field("ExitButton", ExitButton);
    d.field("CarUI", CarUI);
    d.field("PlayerUI", PlayerUI);
    d.field("cam", cam);
    d.field("cam2", cam2);
    d.field("collu", collu);
    d.field("rb", rb);
    d.field("enter", enter);
    d.field("entered", entered);
    d.field("exit", exit);
    d.op("DirectEnter", [this] { DirectEnter(); });
    d.op("DirectEXit", [this] { DirectEXit(); });
    d.op("EnterCar", [this] { EnterCar(); });
    d.op("ExitCar", [this] { ExitCar(); });
    d.op("EnteredCar", [this] { EnteredCar(); });
    d.op("ExitedCar", [this] { ExitedCar(); });
    d.op("OpenDoor", [this] { OpenDoor(); });
    d.op("CloseDoor", [this] { CloseDoor(); });
    d.op("Entering", [this] { Entering(); });
    d.op("Exiting", [this] { Exiting(); });
    d.op("OnCarEvent", [this](const std::string& e) { OnCarEvent(e); });
}

void EnterExitCar::start() {
    if (CarAnimationEvents* ev = animationEvents.get()) {
        mListener = ev->CarAnimationEvent.addListener([this](const std::string& e) { OnCarEvent(e); });
        // The relay actually subscribed to is remembered, so onDestroy removes the listener from
        // that one even if animationEvents has been reassigned. The listener captures this and
        // must not outlive the component.
        mSubscribed = ev;
    }
    anim = getComponent<sl::Animator>();
    collu = getComponent<sl::Collider>();
    rb = getComponent<sl::RigidBody>();
}

void EnterExitCar::onDestroy() {
    if (CarAnimationEvents* ev = mSubscribed.get()) ev->CarAnimationEvent.removeListener(mListener);
    // A level left from the driver's seat: the next one starts on foot.
    if (entered || scene().actions().context() == sl::InputActions::Context::Driving)
        scene().actions().setContext(sl::InputActions::Context::OnFoot);
}

void EnterExitCar::OnCarEvent(const std::string& e) {
    if (e == "EnteredCar") EnteredCar();
    else if (e == "OpenDoor") OpenDoor();
    else if (e == "Entering") Entering();
    else if (e == "Exiting") Exiting();
    else if (e == "ExitedCar") ExitedCar();
}

void EnterExitCar::onTriggerEnter(sl::Component& other) {
    sl::SceneObject& o = other.object();
    if (o.name != "pos") return;
    // While seated the player's trigger collider brushes past other cars' doors; taking those
    // as targets would hand the driving controls to a parked car.
    if (entered) return;
    CarComponent* cc = o.getComponent<CarComponent>();
    if (!cc) return;
    carcomp = cc;
    seat = cc->carseat;
    enterpoint = cc->carenterpoint;
    car = cc->car;
    CarCam = cc->CarCam;
    sl::OrbitCamera* c = CarCam.get();
    // The camera's object is what gets switched on and off; a car without a camera leaves this
    // null, which show ignores.
    cam2 = c ? &c->object() : nullptr;
    if (CarInputControl* t = TargetCar.get()) {
        // The target has to be set before CarSetup, which looks up the controller, body and police
        // lights on it.
        t->target = car;
        t->CarSetup();
    }
    if (!entered) show(EnterButton, true);
}

void EnterExitCar::onTriggerExit(sl::Component& other) {
    if (other.object().name == "pos") show(EnterButton, false);
}

void EnterExitCar::setPlayerBehaviours(bool on) {
    sl::SceneObject& me = object();
    sl::Behaviour* list[] = {me.getComponent<Actionanim>(), me.getComponent<Myplayer>(), me.getComponent<checkclimb>(),
                             behaviourNamed(me, "ReloadWeapon")};
    // A player lacking one of these behaviours has a null entry here, which is skipped.
    for (sl::Behaviour* b : list)
        if (b) b->setEnabled(on);
}

void EnterExitCar::DirectEnter() {
    // Nothing happens while already seated or before a door volume has supplied a car, so repeated
    // presses of the button are ignored.
    if (entered || !carcomp.get() || !car.get()) return;
    // The drawn gun goes away before the weapon behaviours are switched off.
    if (ActiveWeapon::Instance) ActiveWeapon::Instance->CarWeaponEnter();
    // A kinematic body and a trigger collider keep the seated player from being moved by forces or
    // pushing against the car. ExitedCar undoes both.
    if (sl::RigidBody* body = rb.get()) body->isKinematic = true;
    if (sl::Collider* c = collu.get()) c->isTrigger = true;
    // This flag is what lets CarInputControl act on the driving keys for this car.
    if (auto* v = car->getComponent<sl::VehicleController>()) v->activeControl = true;
    EnterCar();
    // EnterCar has already parented the player to the seat, so setting the world pose last puts
    // the player exactly on it whatever pose the parenting left.
    if (sl::SceneObject* p = Player.get(); p && seat.get())
        p->transform().setPositionAndRotation(seat->transform().position(),
                                              sl::Transform::fromEuler(seat->transform().eulerAngles()));
    // Raised while driving; DirectEXit sets it back to 10.
    if (sl::OrbitCamera* c = CarCam.get()) c->priority = 30;
}

void EnterExitCar::EnterCar() {
    if (CarInputControl* t = TargetCar.get()) t->CarOn();
    // The keys of the car's actions now drive, those of the on-foot ones rest (G flips the car
    // instead of picking up, R asks to restart instead of reloading).
    scene().actions().setContext(sl::InputActions::Context::Driving);
    setPlayerBehaviours(false);
    show(PlayerUI, false);
    show(cam2, true);
    show(cam, false);
    if (sl::Animator* a = anim.get()) a->setBool("EnterCar", true);
    // Called directly, so seating does not depend on an animation event of the same name arriving.
    EnteredCar();
}

void EnterExitCar::showPlayerBody(bool on) {
    if (on) {
        // Handles are checked one by one, because a hidden part may have been destroyed during the
        // drive.
        for (auto& b : mHiddenBones)
            if (sl::BoneShape* s = b.get()) s->setEnabled(true);
        for (auto& r : mHiddenMeshes)
            if (sl::Component* m = r.get()) m->setEnabled(true);
        mHiddenBones.clear();
        mHiddenMeshes.clear();
        return;
    }
    sl::SceneObject* p = Player.get();
    // Filled lists mean the body is already hidden, as when an "EnteredCar" event follows the
    // direct call from EnterCar. The first record is kept, since it holds what was visible on
    // foot.
    if (!p || !mHiddenBones.empty() || !mHiddenMeshes.empty()) return;
    // A seated body is taller than the cabin; the car's camera shows the car alone. Only what is
    // drawn now is hidden, so that leaving brings back exactly that.
    std::vector<sl::BoneShape*> bones;
    p->getComponentsInChildren<sl::BoneShape>(bones);
    for (sl::BoneShape* b : bones)
        if (b->enabled()) {
            b->setEnabled(false);
            mHiddenBones.emplace_back(b);
        }
    std::vector<sl::MeshRenderer*> meshes;
    p->getComponentsInChildren<sl::MeshRenderer>(meshes);
    // Renderers marked taggedPassesOnly are left alone and therefore never enter the list that is
    // restored later.
    for (sl::MeshRenderer* m : meshes)
        if (m->enabled() && !m->taggedPassesOnly) {
            m->setEnabled(false);
            mHiddenMeshes.emplace_back(m);
        }
    std::vector<sl::SkinnedMeshRenderer*> bodies;
    p->getComponentsInChildren<sl::SkinnedMeshRenderer>(bodies);
    for (sl::SkinnedMeshRenderer* m : bodies)
        if (m->enabled()) {
            m->setEnabled(false);
            mHiddenMeshes.emplace_back(m);
        }
}

void EnterExitCar::EnteredCar() {
    showPlayerBody(false);
    show(ExitButton, true);
    show(EnterButton, false);
    show(CarUI, true);
    // As a child of the seat the player travels with the car.
    if (sl::SceneObject* p = Player.get(); p && seat.get()) p->transform().setParent(&seat->transform(), true);
    entered = true;
    // The seated clip opens the door as it starts; it swings shut behind the driver.
    invoke("CloseDoor", 1.0f);
}

void EnterExitCar::DirectEXit() {
    // The glide to the seat ends when leaving begins, whether or not a side is free.
    enter = false;
    CarComponent* cc = carcomp.get();
    if (!cc || !entered) return;
    // The exit flags and carenterpoint are read only after this call, so they reflect the car's
    // present surroundings. If neither exit is available the player stays seated, with the car
    // still under control.
    cc->ExitPontDeterm();
    if (!cc->Exit1 && !cc->Exit2) return;
    enterpoint = cc->carenterpoint;
    if (sl::SceneObject* c = car.get())
        if (auto* v = c->getComponent<sl::VehicleController>()) v->activeControl = false;
    if (sl::SceneObject* p = Player.get(); p && enterpoint.get()) {
        // Upright at the exit point's heading, even when the car lies on its side.
        const glm::vec3 f = enterpoint->transform().forward();
        // Only the horizontal part of the direction counts: a forward of (-1, 0, 0) gives -90
        // degrees, and a non-finite result falls back to 0.
        const float yaw = std::atan2(f.x, f.z);
        p->transform().setPositionAndRotation(enterpoint->transform().position(),
                                              glm::angleAxis(std::isfinite(yaw) ? yaw : 0.0f, glm::vec3(0, 1, 0)));
    }
    if (sl::OrbitCamera* c = CarCam.get()) c->priority = 10;
    ExitCar();
}

void EnterExitCar::ExitCar() {
    // From here on onTriggerEnter accepts door volumes as targets again.
    entered = false;
    showPlayerBody(true);
    if (CarInputControl* t = TargetCar.get()) t->CarOff();
    scene().actions().setContext(sl::InputActions::Context::OnFoot);
    if (sl::SceneObject* p = Player.get()) p->transform().setParent(nullptr, true);
    show(ExitButton, false);
    show(CarUI, false);
    if (sl::Animator* a = anim.get()) a->setBool("EnterCar", false);
    ExitedCar();
}

void EnterExitCar::ExitedCar() {
    show(cam2, false);
    show(cam, true);
    show(feelookcam, true);
    // The car is still the target, so the player can get straight back in; onTriggerExit hides the
    // button once the door volume is left.
    show(EnterButton, true);
    show(PlayerUI, true);
    // Ends the glide that Exiting started.
    exit = false;
    // DirectEXit has placed the player at the exit point before this runs, so on that path the
    // collider turns solid there and not in the seat.
    if (sl::Collider* c = collu.get()) c->isTrigger = false;
    if (sl::RigidBody* body = rb.get()) body->isKinematic = false;
    setPlayerBehaviours(true);
    // Mirrors DirectEnter: the weapon is put away before its behaviours go off and handed back
    // after they are on.
    if (ActiveWeapon::Instance) ActiveWeapon::Instance->CarWeaponExit();
}

void EnterExitCar::OpenDoor() {
    if (CarAnimations::Instance) CarAnimations::Instance->Open();
}

void EnterExitCar::CloseDoor() {
    if (CarAnimations::Instance) CarAnimations::Instance->Close();
}

void EnterExitCar::update() {
    sl::SceneObject* p = Player.get();
    if (!p) return;
    sl::Transform& t = p->transform();
    // The glide covers one unit per second, so a 0.02 s frame moves 0.02.
    const float step = 1.0f * scene().time().deltaTime();
    auto moveToward = [&](const glm::vec3& goal) {
        const glm::vec3 d = goal - t.position();
        const float len = glm::length(d);
        // A distance within one step lands exactly on the goal, which prevents overshoot and
        // division by zero. From 0.05 away with steps of 0.02 the player arrives on the third
        // frame.
        t.setPosition(len <= step || !(len > 0) ? goal : t.position() + d / len * step);
    };
    if (enter) {
        if (sl::SceneObject* s = seat.get()) {
            moveToward(s->transform().position());
            const glm::quat from = t.rotation(), to = s->transform().rotation();
            // A quaternion and its negative describe the same rotation, so the absolute value
            // measures the shorter turn. Nearly equal rotations are snapped, which keeps the tiny
            // angle out of the division below.
            const float dot = std::abs(glm::dot(from, to));
            if (dot > 0.999999f) {
                t.setRotation(to);
            } else {
                const float angle = 2.0f * std::acos(std::min(1.0f, dot));
                const float maxTurn = glm::radians(3.0f);
                // The turn is limited to 3 degrees per update: for a 90 degree difference the
                // first fraction is 3 / 90, and the seat's rotation is reached after about 30
                // updates.
                t.setRotation(angle <= maxTurn ? to : glm::slerp(from, to, maxTurn / angle));
            }
        }
    }
    if (exit)
        if (sl::SceneObject* e = enterpoint.get()) moveToward(e->transform().position());
}

} // namespace game
