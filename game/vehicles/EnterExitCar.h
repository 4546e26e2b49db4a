#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace sl {
class Animator;
class BoneShape;
class MeshRenderer;
class Collider;
class OrbitCamera;
class RigidBody;
} // namespace sl

namespace game {

class CarAnimationEvents;
class CarComponent;
class CarInputControl;

// Getting into and out of cars (on the player). Walking into a car's door volume targets that
// car and offers the enter button; entering seats the player, switches the on-foot behaviours
// and controls off and the car's camera and controls on; leaving reverses it at a free side.
class EnterExitCar : public sl::Behaviour {
    SL_COMPONENT(EnterExitCar)
public:
    sl::Handle<CarAnimationEvents> animationEvents;
    sl::Handle<CarComponent> carcomp;
    sl::Handle<CarInputControl> TargetCar;
    sl::Handle<sl::Animator> anim;
    sl::Handle<sl::OrbitCamera> CarCam;
    sl::Handle<sl::SceneObject> Player;
    sl::Handle<sl::SceneObject> feelookcam;
    sl::Handle<sl::SceneObject> seat;
    sl::Handle<sl::SceneObject> enterpoint;
    sl::Handle<sl::SceneObject> car;
    sl::Handle<sl::SceneObject> EnterButton;
    sl::Handle<sl::SceneObject> ExitButton;
    sl::Handle<sl::SceneObject> CarUI;
    sl::Handle<sl::SceneObject> PlayerUI;
    sl::Handle<sl::SceneObject> cam;
    sl::Handle<sl::SceneObject> cam2;
    sl::Handle<sl::Collider> collu;
    sl::Handle<sl::RigidBody> rb;
    bool enter = false;
    bool entered = false;
    bool exit = false;

    void describe(sl::Describer& d) override;

    void DirectEnter();
    void DirectEXit();
    void EnterCar();
    void ExitCar();
    void EnteredCar();
    void ExitedCar();
    void OpenDoor();
    // The doors swing shut behind the driver a second after the player is seated.
    void CloseDoor();
    void Entering() { enter = true; }
    void Exiting() { exit = true; }
    // The animation-event handler: dispatches the car events by exact name.
    void OnCarEvent(const std::string& eventName);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;
    // The car events come through the relay only (not also by operation name).
    void onAnimationEvent(const std::string&) override {}

private:
    // The on-foot behaviours switched off while seated, in their switching order.
    void setPlayerBehaviours(bool on);
    // Hides the seated player's drawn body and carried guns, or shows again what was hidden.
    void showPlayerBody(bool on);
    std::vector<sl::Handle<sl::BoneShape>> mHiddenBones;
    std::vector<sl::Handle<sl::Component>> mHiddenMeshes; // mesh and skinned mesh renderers
    int mListener = 0;
    sl::Handle<CarAnimationEvents> mSubscribed;
};

} // namespace game
