// Getting into, driving and leaving the sandbox's cars, played headless from input scripts.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }
json click(double at, const std::string& path) { return {{"at", at}, {"click", path}}; }
json press(double at, const std::string& path, bool down) {
    return {{"at", at}, {"pointer", down ? "down" : "up"}, {"id", 1}, {"on", path}};
}

// The sedan is parked facing +z at x = -37, z = 5: its left door volume is at x = -39.9, the
// right one at x = -34.1, its exit points at x = -40.7 and x = -33.3.
const json kAtSedanLeftDoor = {-39.9, 0, 4.8};
// The player while seated is a child of the car's seat.
const std::string kSeated = "/Sedan/Seat/Player";

float x(const ScenarioRun& r, double t, const std::string& path) {
    const json p = r.at(t, path);
    return p.is_array() ? p[0].get<float>() : NAN;
}

} // namespace

TEST(CarScenario, EnteringAndLeavingSwitchExactlyTheOnFootPartsOffAndBackOn) {
    ScenarioRun::Options o;
    o.seconds = 3.6;
    o.every = 3;
    o.watches = {"/CarHUD/EnterButton.active", "/CarHUD/ExitButton.active", "/CarHUD/CarUI.active", "/HUD/PlayerUI.active",
                 "/HUD/HealthBar.active", "/Sedan/CarCam.active", "/Sedan/CarCam:OrbitCamera.priority",
                 "/Sedan:VehicleController.activeControl", "/Sedan:VehicleController.engineOn", "/CarHUD:CarInputControl.target",
                 "/Player.position", kSeated + ".position", "/Sedan/Seat.position"};
    for (const std::string& p : {std::string("/Player"), kSeated})
        for (const char* b : {"Myplayer", "Actionanim", "checkclimb", "ReloadWeapon", "PlayerHealth", "ActiveWeapon", "Radgoll"})
            o.watches.push_back(p + ":" + b + ".enabled");
    o.watches.push_back(kSeated + ":EnterExitCar.entered");
    // The body (a bone's shape) and the gun carried on the back.
    for (const std::string& p : {std::string("/Player"), kSeated}) {
        o.watches.push_back(p + "/Hips/Spine/Chest:BoneShape.enabled");
        o.watches.push_back(p + ":SkinnedMeshRenderer.enabled");
        o.watches.push_back(p + "/RightSlot/Rifle/Body:MeshRenderer.enabled");
    }
    o.events = {set(0.2, "/Player.position", kAtSedanLeftDoor), click(0.7, "/CarHUD/EnterButton"), click(1.6, "/CarHUD/ExitButton"),
                set(2.8, "/Player.position", json::array({-20, 0, 30}))};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    // At the door: the car is targeted and the enter button offered.
    EXPECT_EQ(r.at(0.1, "/CarHUD/EnterButton.active"), false);
    EXPECT_EQ(r.at(0.6, "/CarHUD/EnterButton.active"), true);
    EXPECT_EQ(r.at(0.6, "/CarHUD:CarInputControl.target"), "/Sedan");
    // Seated: the four on-foot behaviours and the on-foot controls are off, the car is on.
    const double in = 1.2;
    EXPECT_EQ(r.at(in, kSeated + ":EnterExitCar.entered"), true);
    for (const char* b : {"Myplayer", "Actionanim", "checkclimb", "ReloadWeapon"})
        EXPECT_EQ(r.at(in, kSeated + ":" + b + ".enabled"), false) << b;
    for (const char* b : {"PlayerHealth", "ActiveWeapon", "Radgoll"}) EXPECT_EQ(r.at(in, kSeated + ":" + b + ".enabled"), true) << b;
    EXPECT_EQ(r.at(in, "/HUD/PlayerUI.active"), false);
    EXPECT_EQ(r.at(in, "/HUD/HealthBar.active"), true);
    EXPECT_EQ(r.at(in, "/CarHUD/CarUI.active"), true);
    EXPECT_EQ(r.at(in, "/CarHUD/ExitButton.active"), true);
    EXPECT_EQ(r.at(in, "/CarHUD/EnterButton.active"), false);
    EXPECT_EQ(r.at(in, "/Sedan/CarCam.active"), true);
    EXPECT_EQ(r.at(in, "/Sedan/CarCam:OrbitCamera.priority"), 30);
    EXPECT_EQ(r.at(in, "/Sedan:VehicleController.activeControl"), true);
    EXPECT_EQ(r.at(in, "/Sedan:VehicleController.engineOn"), true);
    EXPECT_EQ(r.at(in, kSeated + ".position"), r.at(in, "/Sedan/Seat.position"));
    // The seated body is hidden (it is taller than the cabin), and drawn again outside.
    EXPECT_EQ(r.at(0.6, "/Player/Hips/Spine/Chest:BoneShape.enabled"), true);
    EXPECT_EQ(r.at(in, kSeated + "/Hips/Spine/Chest:BoneShape.enabled"), false);
    EXPECT_EQ(r.at(0.6, "/Player:SkinnedMeshRenderer.enabled"), true);
    EXPECT_EQ(r.at(in, kSeated + ":SkinnedMeshRenderer.enabled"), false);
    EXPECT_EQ(r.at(in, kSeated + "/RightSlot/Rifle/Body:MeshRenderer.enabled"), false);
    // Out again at the left exit point: everything that was switched off is back.
    const double out = 2.2;
    EXPECT_TRUE(r.at(out, kSeated + ".position").is_null());
    EXPECT_NEAR(x(r, out, "/Player.position"), -40.7f, 0.2f);
    EXPECT_NEAR(r.at(out, "/Player.position")[1].get<float>(), 0.0f, 0.15f); // standing on the ground
    for (const char* b : {"Myplayer", "Actionanim", "checkclimb", "ReloadWeapon", "PlayerHealth", "ActiveWeapon", "Radgoll"})
        EXPECT_EQ(r.at(out, std::string("/Player:") + b + ".enabled"), true) << b;
    EXPECT_EQ(r.at(out, "/HUD/PlayerUI.active"), true);
    EXPECT_EQ(r.at(out, "/Player/Hips/Spine/Chest:BoneShape.enabled"), true);
    EXPECT_EQ(r.at(out, "/Player:SkinnedMeshRenderer.enabled"), true);
    EXPECT_EQ(r.at(out, "/Player/RightSlot/Rifle/Body:MeshRenderer.enabled"), true);
    EXPECT_EQ(r.at(out, "/CarHUD/CarUI.active"), false);
    EXPECT_EQ(r.at(out, "/CarHUD/ExitButton.active"), false);
    EXPECT_EQ(r.at(out, "/CarHUD/EnterButton.active"), true);
    EXPECT_EQ(r.at(out, "/Sedan/CarCam.active"), false);
    EXPECT_EQ(r.at(out, "/Sedan/CarCam:OrbitCamera.priority"), 10);
    EXPECT_EQ(r.at(out, "/Sedan:VehicleController.activeControl"), false);
    EXPECT_EQ(r.at(out, "/Sedan:VehicleController.engineOn"), false);
    // Walking away hides the enter button; the car stays targeted.
    EXPECT_EQ(r.last("/CarHUD/EnterButton.active"), false);
    EXPECT_EQ(r.last("/CarHUD:CarInputControl.target"), "/Sedan");
}

TEST(CarScenario, ABlockedSideSendsThePlayerOutTheOtherAndBothBlockedKeepHimIn) {
    ScenarioRun::Options o;
    o.seconds = 5;
    o.every = 3;
    o.watches = {"/Player.position", kSeated + ":EnterExitCar.entered", "/CarHUD/CarUI.active", "/Sedan/pos:CarComponent.Exit1",
                 "/Sedan/pos[1]:CarComponent.Exit1", "/Sedan/pos:CarComponent.Exit2", "/Sedan/pos[1]:CarComponent.Exit2"};
    o.events = {set(0.2, "/Player.position", kAtSedanLeftDoor), click(0.7, "/CarHUD/EnterButton"),
                // A crate dropped into the left door volume blocks side 1.
                set(1.0, "/RoadProps/Crate0.position", json::array({-39.9, 2.0, 4.8})), click(1.5, "/CarHUD/ExitButton"),
                // In again from the right; now both sides get blocked.
                click(2.2, "/CarHUD/EnterButton"), set(2.5, "/RoadProps/Crate1.position", json::array({-34.1, 2.0, 4.8})),
                click(3.0, "/CarHUD/ExitButton"),
                // The left side clears: out that way, though the right is this volume's own side.
                set(3.6, "/RoadProps/Crate0.position", json::array({-100, 0.75, -63})), click(4.2, "/CarHUD/ExitButton")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(1.3, "/Sedan/pos:CarComponent.Exit1"), false);
    EXPECT_EQ(r.at(1.3, "/Sedan/pos[1]:CarComponent.Exit1"), false);
    EXPECT_EQ(r.at(1.3, "/Sedan/pos:CarComponent.Exit2"), true);
    EXPECT_NEAR(x(r, 1.9, "/Player.position"), -33.3f, 0.2f);
    EXPECT_EQ(r.at(2.8, kSeated + ":EnterExitCar.entered"), true);
    EXPECT_EQ(r.at(2.8, "/Sedan/pos:CarComponent.Exit2"), false);
    // Both blocked: the exit button does nothing.
    EXPECT_EQ(r.at(3.4, kSeated + ":EnterExitCar.entered"), true);
    EXPECT_EQ(r.at(3.4, "/CarHUD/CarUI.active"), true);
    EXPECT_TRUE(r.at(3.4, "/Player.position").is_null());
    EXPECT_EQ(r.at(4.0, "/Sedan/pos:CarComponent.Exit1"), true);
    EXPECT_NEAR(x(r, 4.6, "/Player.position"), -40.7f, 0.2f);
    EXPECT_EQ(r.at(4.6, "/CarHUD/CarUI.active"), false);
}

TEST(CarScenario, DrivingShowsSpeedGearAndRevsAndTheOtherCarsDoorOpens) {
    ScenarioRun::Options o;
    o.seconds = 6;
    o.every = 3;
    o.watches = {"/Sedan.position", "/Sedan:VehicleController.speed", "/CarHUD/CarUI/Dash/Speed:Text.text",
                 "/CarHUD/CarUI/Dash/Tacho/Gear:Text.text", "/CarHUD/CarUI/Dash/Tacho/Gear:Text.color",
                 "/CarHUD:CarInputControl.thisAngle", "/CarHUD/CarUI/Dash/Tacho/Needle.localEuler",
                 "/PoliceCar/DoorL:DoorHinge.angle", "/PoliceCar/DoorR:DoorHinge.angle", "/Sedan/DoorL:DoorHinge.angle", "/Sedan:VehicleController.motorRPM"};
    o.events = {set(0.2, "/Player.position", kAtSedanLeftDoor), click(0.7, "/CarHUD/EnterButton"),
                press(1.0, "/CarHUD/CarUI/Gas", true), press(3.5, "/CarHUD/CarUI/Gas", false),
                press(3.5, "/CarHUD/CarUI/Reverse", true)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.9, "/CarHUD/CarUI/Dash/Tacho/Gear:Text.text"), "N");
    EXPECT_NEAR(r.num(0.9, "/CarHUD:CarInputControl.thisAngle"), 900.0f / 20 - 175, 5.0f); // idling
    // Under way: speed and gear in green, the needle turned clockwise from its rest.
    const double t = 3.3;
    const float speed = r.num(t, "/Sedan:VehicleController.speed");
    EXPECT_GT(speed, 30.0f);
    EXPECT_EQ(r.at(t, "/CarHUD/CarUI/Dash/Speed:Text.text"), std::to_string(int(speed)));
    EXPECT_EQ(r.at(t, "/CarHUD/CarUI/Dash/Tacho/Gear:Text.color"), json::array({0, 1, 0, 1}));
    EXPECT_GT(r.num(t, "/CarHUD:CarInputControl.thisAngle"), -150.0f);
    EXPECT_GT(r.at(t, "/Sedan.position")[2].get<float>(), 15.0f);
    // The backward pedal brakes, then reverses: "R" in red.
    EXPECT_EQ(r.last("/CarHUD/CarUI/Dash/Tacho/Gear:Text.text"), "R");
    EXPECT_EQ(r.last("/CarHUD/CarUI/Dash/Tacho/Gear:Text.color"), json::array({1, 0, 0, 1}));
    // The player's sitting clip opens the door of the car whose door animation started last:
    // the police car's, not the sedan's.
    float policeDoor = 0;
    for (double s = 0.8; s < 2.0; s += 0.05) policeDoor = std::max(policeDoor, r.num(s, "/PoliceCar/DoorL:DoorHinge.angle"));
    EXPECT_GT(policeDoor, 30.0f);
    EXPECT_EQ(r.num(1.5, "/Sedan/DoorL:DoorHinge.angle"), 0.0f);
    // and it swings shut again behind the driver
    EXPECT_EQ(r.num(3.0, "/PoliceCar/DoorL:DoorHinge.angle"), 0.0f);
    EXPECT_EQ(r.num(3.0, "/PoliceCar/DoorR:DoorHinge.angle"), 0.0f);
}

TEST(CarScenario, TheSirenShowsOnlyInAPoliceCarAndRAsksBeforeItRestartsTheLevel) {
    // The police car is parked like the sedan, 19 m further along -z.
    const json atPoliceLeftDoor = {-39.9, 0, -14.2};
    ScenarioRun::Options o;
    o.seconds = 4.0;
    o.every = 3;
    o.watches = {"/CarHUD/CarUI/Siren.active", "/CarHUD/RestartPanel.active", "#timescale", "#time", "/CarHUD/CarUI.active"};
    auto key = [](double at, const char* k, bool down) { return json{{"at", at}, {"key", k}, {"down", down}}; };
    o.events = {set(0.2, "/Player.position", kAtSedanLeftDoor), key(0.4, "R", true), key(0.45, "R", false), // on foot: reloads
                click(0.7, "/CarHUD/EnterButton"),
                // R asks; KEEP DRIVING goes back to the road
                key(1.2, "R", true), key(1.25, "R", false), click(1.4, "/CarHUD/RestartPanel/Card/Cancel"),
                click(1.6, "/CarHUD/ExitButton"), set(1.9, "/Player.position", atPoliceLeftDoor), click(2.4, "/CarHUD/EnterButton"),
                key(2.8, "R", true), key(2.85, "R", false), click(3.0, "/CarHUD/RestartPanel/Card/Restart")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    EXPECT_EQ(r.at(0.6, "/CarHUD/RestartPanel.active"), false);
    EXPECT_EQ(r.at(1.0, "/CarHUD/CarUI/Siren.active"), false); // the sedan has no police lights
    EXPECT_EQ(r.at(1.3, "/CarHUD/RestartPanel.active"), true);
    EXPECT_EQ(r.at(1.3, "#timescale"), 0);
    EXPECT_EQ(r.at(1.5, "/CarHUD/RestartPanel.active"), false);
    EXPECT_EQ(r.at(1.5, "#timescale"), 1);
    EXPECT_EQ(r.at(2.6, "/CarHUD/CarUI/Siren.active"), true); // the police car has them
    EXPECT_EQ(r.at(2.9, "/CarHUD/RestartPanel.active"), true);
    // RESTART loads the level again: its clock starts over
    EXPECT_LT(r.last("#time").get<double>(), 1.2);
    EXPECT_EQ(r.last("#timescale"), 1);
    EXPECT_EQ(r.last("/CarHUD/RestartPanel.active"), false);
}
