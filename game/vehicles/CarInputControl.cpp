/*
 * Passes driving input, from keys or from the registered operations, to the targeted car's
 * controller and reads that controller back to draw the dashboard. With a target set, update
 * refreshes carScript, handles keys while the car is under active control, counts down the flip
 * wait and redraws. CarSetup has to follow a change of target, because the body and the siren
 * button are refreshed only there. A flip is split in two: RestCar turns the body, and the next
 * physicsStep pushes it upward.
 */
#include "game/vehicles/CarInputControl.h"

#include "game/vehicles/PoliceLights.h"

#include "engine/assets/SceneManager.h"
#include "engine/input/InputActions.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/VehicleController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
constexpr float kFlipForce = 500000.0f;
constexpr float kFlipWait = 2.0f;
} // namespace

void CarInputControl::describe(sl::Describer& d) {
    d.field("target", target);
    d.field("tachometerNeedle", CarUI.tachometerNeedle);
    d.field("barShiftGUI", CarUI.barShiftGUI);
    d.field("speedText", CarUI.speedText);
    d.field("GearText", CarUI.GearText);
    d.field("gearst", gearst, {-1, 32});
    d.field("thisAngle", thisAngle, {-360, 360, "deg"});
    d.field("restTime", restTime, {-1e9, 1e9, "s"});
    d.field("carBody", carBody);
    d.field("carScript", carScript);
    d.field("PLValue", PLValue, {0, 1});
    d.field("PoliceLightButton", PoliceLightButton);
    d.field("RestartPanel", RestartPanel);
    d.op("CarAccelForward", [this](float a) { CarAccelForward(a); });
    d.op("CarAccelBack", [this](float a) { CarAccelBack(a); });
    d.op("CarSteer", [this](float a) { CarSteer(a); });
    d.op("CarHandBrake", [this](bool b) { CarHandBrake(b); });
    d.op("CarShift", [this](bool b) { CarShift(b); });
    d.op("HeadLight", [this] { HeadLight(); });
    d.op("PoliceLightSwitch", [this] { PoliceLightSwitch(); });
    d.op("RestCar", [this] { RestCar(); });
    d.op("CarSetup", [this] { CarSetup(); });
    d.op("CarOn", [this] { CarOn(); });
    d.op("CarOff", [this] { CarOff(); });
    d.op("ShowCarUI", [this] { ShowCarUI(); });
    d.op("AskRestart", [this] { AskRestart(); });
    d.op("ConfirmRestart", [this] { ConfirmRestart(); });
    d.op("CancelRestart", [this] { CancelRestart(); });
}

void CarInputControl::CarAccelForward(float amount) {
    if (auto* c = carScript.get()) c->accelFwd = amount;
}

void CarInputControl::CarAccelBack(float amount) {
    if (auto* c = carScript.get()) c->accelBack = amount;
}

void CarInputControl::CarSteer(float amount) {
    if (auto* c = carScript.get()) c->steerAmount = amount;
}

void CarInputControl::CarHandBrake(bool HBrakeing) {
    if (auto* c = carScript.get()) c->brake = HBrakeing;
}

void CarInputControl::CarShift(bool Shifting) {
    if (auto* c = carScript.get()) c->shift = Shifting;
}

void CarInputControl::HeadLight() {
    auto* c = carScript.get();
    if (!c) return;
    // The controller's own flag decides the direction, so the toggle stays right when something
    // else has switched the lights.
    if (c->HeadlightOn) c->headOff();
    else c->headOn();
}

void CarInputControl::PoliceLightSwitch() {
    sl::SceneObject* car = target.get();
    auto* lights = car ? car->getComponent<PoliceLights>() : nullptr;
    if (!lights) return;
    // Steps through 0 and 1: from 0 it goes to 1, and from 1 the sum 2 exceeds the limit and wraps
    // to 0. A car without police lights returns earlier and leaves the value as it was.
    PLValue = PLValue + 1 > 1 ? 0 : PLValue + 1;
    lights->activeLight = PLValue == 1;
}

void CarInputControl::RestCar() {
    // Any remaining wait refuses a new flip. The exact comparison works because update clamps the
    // countdown to 0 instead of letting it go below.
    if (restTime != 0) return;
    sl::RigidBody* body = carBody.get();
    sl::SceneObject* car = target.get();
    if (!body || !car) return;
    mPushPending = true;
    // Upright at the car's own heading (the controls sit on the HUD, not on the car).
    const glm::vec3 fwd = car->transform().forward();
    // Heading about +y measured from +z; leaving out fwd.y drops pitch and roll. A forward of (1,
    // 0, 0) gives 90 degrees, whether the car stands on its wheels or its roof.
    const float yaw = std::atan2(fwd.x, fwd.z);
    const glm::quat upright = glm::angleAxis(std::isfinite(yaw) ? yaw : 0.0f, glm::vec3(0, 1, 0));
    body->moveRotation(upright);
    body->setAngularVelocity(glm::vec3(0.0f));
    restTime = kFlipWait;
}

void CarInputControl::physicsStep() {
    if (!mPushPending) return;
    // Cleared before the body is checked, so one request pushes for one step at most and does not
    // wait for a body that appears later.
    mPushPending = false;
    if (sl::RigidBody* body = carBody.get()) body->addForce(glm::vec3(0, kFlipForce, 0));
}

void CarInputControl::CarSetup() {
    sl::SceneObject* car = target.get();
    // Without a target both handles become empty, which turns the input methods and the flip into
    // no-ops, and the siren button is hidden.
    carScript = car ? car->getComponent<sl::VehicleController>() : nullptr;
    carBody = car ? car->getComponent<sl::RigidBody>() : nullptr;
    if (sl::SceneObject* b = PoliceLightButton.get()) b->setActive(car && car->getComponent<PoliceLights>());
}

void CarInputControl::AskRestart() {
    sl::SceneObject* panel = RestartPanel.get();
    if (!panel) return ConfirmRestart();
    // A second request while the panel is open changes nothing; the game is already stopped.
    if (panel->activeSelf()) return;
    panel->setActive(true);
    scene().time().setTimeScale(0);
}

void CarInputControl::ConfirmRestart() {
    if (sl::SceneObject* panel = RestartPanel.get()) panel->setActive(false);
    // AskRestart may have set the time scale to 0, so it is put back before the current scene is
    // loaded again.
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(scene().runtime().scenes().currentIndex());
}

void CarInputControl::CancelRestart() {
    sl::SceneObject* panel = RestartPanel.get();
    // Time is restarted only if the panel was really open, so a stray cancel does not disturb a
    // time scale set elsewhere.
    if (!panel || !panel->activeSelf()) return;
    panel->setActive(false);
    scene().time().setTimeScale(1);
}

void CarInputControl::CarOn() {
    if (auto* c = carScript.get()) c->TurnOn();
}

void CarInputControl::CarOff() {
    if (auto* c = carScript.get()) c->TurnOff();
}

void CarInputControl::update() {
    sl::SceneObject* car = target.get();
    if (!car) return;
    // The target's controller, looked up again only when the target (or the field) changed.
    if (mScriptOf.get() != car || carScript.get() != mScriptFound.get()) {
        mScriptFound = car->getComponent<sl::VehicleController>();
        mScriptOf = car;
    }
    // The target has the last word: a carScript assigned from elsewhere fails the comparison above
    // and is replaced by the controller found on the target, or by none.
    carScript = mScriptFound;
    sl::VehicleController* c = carScript.get();
    // The car's actions act only while the player drives (they are the driving context's, and
    // their keys mean other things on foot: R reloads the gun and must not restart the level).
    const sl::SceneObject* asking = RestartPanel.get();
    // An open restart panel blocks these keys, so a second press of the restart key cannot ask
    // again and no driving input is written while the question stands.
    if (c && c->activeControl && !(asking && asking->activeSelf())) {
        if (scene().actions().down("CarFlip")) RestCar();         // G unless rebound
        if (scene().actions().down("CarRestart")) {               // R unless rebound
            AskRestart();
            // A restart may already have been requested from the scene manager, so the rest of
            // this update, dashboard included, is skipped.
            return;
        }
        if (scene().actions().down("CarSiren")) PoliceLightSwitch(); // E unless rebound
        driveKeys(*c);
    }
    // Runs down even when nobody drives the car, and stops at exactly 0, the value RestCar tests
    // for.
    if (restTime != 0) restTime = std::max(0.0f, restTime - scene().time().deltaTime());
    if (c) ShowCarUI();
}

void CarInputControl::driveKeys(sl::VehicleController& c) {
    const sl::InputActions& actions = scene().actions();
    // The player's bindings: the move actions drive (W A S D and the arrows unless rebound), the
    // jump action is the hand brake (Space), boost and lights have actions of their own.
    auto changed = [&](const char* a) { return actions.down(a) || actions.up(a); };
    auto held = [&](const char* a) { return actions.held(a); };
    // Written only when a key changes, so that the on-screen pedals keep working beside them.
    if (changed("MoveForward")) CarAccelForward(held("MoveForward") ? 1.0f : 0.0f);
    // Reverse is written as a negative amount: -1 while held and 0 on release, whereas forward
    // uses 1 and 0.
    if (changed("MoveBack")) CarAccelBack(held("MoveBack") ? -1.0f : 0.0f);
    if (changed("MoveLeft") || changed("MoveRight"))
        CarSteer((held("MoveRight") ? 1.0f : 0.0f) - (held("MoveLeft") ? 1.0f : 0.0f));
    if (changed("Jump")) CarHandBrake(held("Jump"));
    if (changed("CarBoost")) CarShift(held("CarBoost"));
    if (actions.down("CarLights")) HeadLight();
    (void)c;
}

void CarInputControl::ShowCarUI() {
    sl::VehicleController* c = carScript.get();
    if (!c) return;
    gearst = c->currentGear;
    const float speed = std::isfinite(c->speed) ? c->speed : 0.0f;
    // Non-finite speeds were replaced by 0 above, and the clamp keeps the value within int range,
    // since converting a larger float is undefined. The fraction is cut off, so 57.9 shows as 57.
    if (sl::Text* t = CarUI.speedText.get()) t->text = std::to_string(int(std::trunc(std::clamp(speed, -1e9f, 1e9f))));
    if (sl::Text* g = CarUI.GearText.get()) {
        // An automatic car at speed 1 or less shows N whatever its gear; above that, gears from 1
        // up show their number and lower ones show R. A manual car ignores speed: NeutralGear
        // wins, then a nonzero gear shows its number, and gear 0 is R.
        if (c->carSetting.automaticGear) {
            if (gearst >= 1 && speed > 1) {
                g->text = std::to_string(gearst);
                g->color.rgba = kGreen;
            } else if (speed > 1) {
                g->text = "R";
                g->color.rgba = kRed;
            } else {
                g->text = "N";
                g->color.rgba = kWhite;
            }
        } else if (c->NeutralGear) {
            g->text = "N";
            g->color.rgba = kWhite;
        } else if (c->currentGear != 0) {
            g->text = std::to_string(c->currentGear);
            g->color.rgba = kGreen;
        } else {
            g->text = "R";
            g->color.rgba = kRed;
        }
    }
    const float rpm = std::isfinite(c->motorRPM) ? c->motorRPM : 0.0f;
    // Twenty rpm move the needle one degree: 0 rpm gives -175, 3500 gives 0, and from 5300 upward
    // it rests at the 90 limit. The sign is flipped when the rotation is applied.
    thisAngle = std::clamp(rpm / 20.0f - 175.0f, -180.0f, 90.0f);
    if (sl::Image* n = CarUI.tachometerNeedle.get())
        n->transform().setLocalRotation(sl::Transform::fromEuler(glm::vec3(0, 0, -thisAngle)));
    if (sl::Image* b = CarUI.barShiftGUI.get()) {
        const float p = std::isfinite(c->powerShift) ? c->powerShift : 0.0f;
        // powerShift is used as a percentage: 50 draws the bar at half its horizontal scale.
        b->transform().setLocalScale(glm::vec3(p / 100.0f, 1, 1));
    }
}

} // namespace game
