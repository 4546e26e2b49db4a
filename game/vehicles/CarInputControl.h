#pragma once

#include "game/vehicles/CarUIClass.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace sl {
class RigidBody;
class VehicleController;
} // namespace sl

namespace game {

// The level's driving controls: the car interface's buttons write the targeted car's inputs
// through it, it switches the car's sounds and lights, flips a car back onto its wheels and
// draws the dashboard. EnterExitCar points it at the car whose door volume the player entered.
class CarInputControl : public sl::Behaviour {
    SL_COMPONENT(CarInputControl)
public:
    sl::Handle<sl::SceneObject> target;
    CarUIClass CarUI;
    int gearst = 0;
    float thisAngle = -150;
    float restTime = 0;
    sl::Handle<sl::RigidBody> carBody;
    sl::Handle<sl::VehicleController> carScript;
    int PLValue = 0;
    // The siren button: shown only while the targeted car has police lights.
    sl::Handle<sl::SceneObject> PoliceLightButton;
    // Asks before R restarts the level from the car (R reloads the gun on foot); without one
    // the key restarts at once.
    sl::Handle<sl::SceneObject> RestartPanel;

    void describe(sl::Describer& d) override;

    void CarAccelForward(float amount);
    void CarAccelBack(float amount);
    void CarSteer(float amount);
    void CarHandBrake(bool HBrakeing);
    void CarShift(bool Shifting);
    void HeadLight();
    void PoliceLightSwitch();
    void RestCar();
    void CarSetup();
    void CarOn();
    void CarOff();
    void ShowCarUI();
    // R while driving: the restart panel (the game waits while it asks), or the restart itself.
    void AskRestart();
    void ConfirmRestart();
    void CancelRestart();

protected:
    void update() override;

private:
    // Desktop driving keys, while the player drives the targeted car.
    void driveKeys(sl::VehicleController& car);
    // The flip's push is a force over one physics step.
    void physicsStep() override;
    bool mPushPending = false;
    sl::Handle<sl::SceneObject> mScriptOf;          // the car mScriptFound was found on
    sl::Handle<sl::VehicleController> mScriptFound;
};

} // namespace game
