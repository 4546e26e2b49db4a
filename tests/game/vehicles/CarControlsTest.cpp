/*
 * Tests what lies between a player and a car: dashboard, buttons, keys, door volumes, lights,
 * flipping, props and the follow camera, plus the loader's refusal of broken car prefabs. Most
 * tests build a small scene, set state on a controller or body, step it with frames() and read the
 * result. CarInputControl is the hub: it is given a target car, by hand or by EnterExitCar, and
 * then reads and writes that car's controller. CarAnimations::Instance, sl::Input and the data
 * root are static, so tests that change input or the data root put them back.
 */
#include "game/core/GameLayers.h"
#include "tests/support/ServicedScene.h"
#include "game/GameComponents.h"
#include "game/vehicles/CameraFollow.h"
#include "game/vehicles/CarAnimations.h"
#include "game/vehicles/CarComponent.h"
#include "game/vehicles/CarHit.h"
#include "game/vehicles/CarInputControl.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/InputCarSystem.h"
#include "game/vehicles/Lamp.h"
#include "game/vehicles/PoliceLights.h"

#include "engine/anim/Animator.h"
#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/StandardCarController.h"
#include "engine/vehicles/VehicleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace game;

namespace {

// Shared base for the scene tests. The fixed step equals the default frame length of 0.02 s, so
// waits can be counted in frames: 50 of them make one second.
struct CarControlsFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        scene.time().setFixedDeltaTime(0.02f);
        GameLayers::install();
    }
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
    // Creates a box collider without a body. Tests that need the box to move, or to be kinematic,
    // add a RigidBody to the returned object.
    sl::SceneObject& box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        sl::SceneObject& o = scene.createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<sl::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
};

// The dashboard of a car that is not simulated: the controller's read-outs are set by hand.
struct DashboardFixture : CarControlsFixture {
    sl::VehicleController* car = nullptr;
    CarInputControl* controls = nullptr;
    sl::Text* speed = nullptr;
    sl::Text* gear = nullptr;
    sl::Image* needle = nullptr;
    sl::Image* bar = nullptr;
    void SetUp() override {
        // The override hides the base version, so it is called explicitly; otherwise the fixed
        // step and the layers would not be set.
        CarControlsFixture::SetUp();
        sl::SceneObject& c = scene.createObject("Car");
        car = &c.addComponent<sl::VehicleController>();
        controls = &scene.createObject("Controls").addComponent<CarInputControl>();
        controls->target = &c;
        // CarSetup() comes after the target is assigned, so there is a car for the controls to
        // bind to.
        controls->CarSetup();
        controls->CarUI.speedText = speed = &scene.createObject("Speed").addComponent<sl::Text>();
        controls->CarUI.GearText = gear = &scene.createObject("Gear").addComponent<sl::Text>();
        controls->CarUI.tachometerNeedle = needle = &scene.createObject("Needle").addComponent<sl::Image>();
        controls->CarUI.barShiftGUI = bar = &scene.createObject("Bar").addComponent<sl::Image>();
    }
    // Reads the needle's angle from where its x axis points after rotation. The result lies
    // between -180 and 180 degrees, which is enough for the turns tested here, from 175 down to
    // -90.
    float needleTurn() const {
        const glm::vec3 x = needle->transform().localRotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(x.y, x.x));
    }
};

const glm::vec4 kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

} // namespace

TEST_F(DashboardFixture, GearTextAndColourFollowTheGearbox) {
    struct Case {
        bool automatic, neutral;
        int gear;
        float speed;
        const char* text;
        glm::vec4 colour;
    };
    // For an automatic, a speed of 1.0 still counts as standing and 1.5 as moving. A manual
    // ignores the speed, so gear 3 shows "3" even at rest.
    const Case cases[] = {
        // Automatic, standing: "N" whatever the gear.
        {true, false, 0, 0, "N", kWhite},
        {true, false, 1, 0.5f, "N", kWhite},
        {true, false, 3, 1.0f, "N", kWhite},
        // Automatic, moving: the gear, or "R" in reverse.
        {true, false, 2, 30, "2", kGreen},
        {true, false, 0, 1.5f, "R", kRed},
        // Manual: neutral first, then the gear, gear 0 is reverse.
        {false, true, 3, 40, "N", kWhite},
        {false, false, 3, 0, "3", kGreen},
        {false, false, 0, 0, "R", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.automatic << " " << c.gear << " " << c.speed);
        car->carSetting.automaticGear = c.automatic;
        car->NeutralGear = c.neutral;
        car->currentGear = c.gear;
        car->speed = c.speed;
        // The text is refreshed by calling ShowCarUI() directly. No tick runs in between, so the
        // controller cannot overwrite the values set above.
        controls->ShowCarUI();
        EXPECT_EQ(gear->text, c.text);
        EXPECT_EQ(gear->color.rgba, c.colour);
        // gearst follows the raw gear even when the display says "N": the third case shows "N" but
        // stores 3.
        EXPECT_EQ(controls->gearst, c.gear);
    }
}

TEST_F(DashboardFixture, SpeedNeedleAndBoostBar) {
    car->speed = 12.9f;
    controls->ShowCarUI();
    // The speed is cut to whole units, not rounded: 12.9 shows as 12.
    EXPECT_EQ(speed->text, "12");
    // 1000 / 20 - 175 = -125, and 5300 / 20 - 175 = 90 just meets the upper limit, while 7000
    // would give 175 and is held at 90. NaN must read like 0 rpm instead of spreading into the
    // needle's rotation.
    struct Case {
        float rpm, angle;
    };
    // Needle angle rpm/20 - 175, clamped to -180..90; the needle turns by minus that.
    for (const Case& c : {Case{0, -175}, Case{1000, -125}, Case{5300, 90}, Case{7000, 90}, Case{NAN, -175}}) {
        SCOPED_TRACE(c.rpm);
        car->motorRPM = c.rpm;
        controls->ShowCarUI();
        EXPECT_FLOAT_EQ(controls->thisAngle, c.angle);
        EXPECT_NEAR(needleTurn(), -c.angle, 1e-3f);
    }
    // The bar shows the boost through its x scale: 100 is full length and 0 is empty.
    car->powerShift = 100;
    controls->ShowCarUI();
    EXPECT_EQ(bar->transform().localScale(), glm::vec3(1, 1, 1));
    car->powerShift = 0;
    controls->ShowCarUI();
    EXPECT_EQ(bar->transform().localScale().x, 0.0f);
}

TEST_F(DashboardFixture, ButtonsWriteTheTargetedCarAndPoliceLightsNeedTheComponent) {
    controls->CarAccelForward(0.7f);
    controls->CarAccelBack(-1);
    controls->CarSteer(-0.5f);
    controls->CarHandBrake(true);
    controls->CarShift(true);
    // The pedal and steering values arrive unchanged and keep their sign; reversing is passed as a
    // negative accelBack.
    EXPECT_EQ(car->accelFwd, 0.7f);
    EXPECT_EQ(car->accelBack, -1.0f);
    EXPECT_EQ(car->steerAmount, -0.5f);
    EXPECT_TRUE(car->brake && car->shift);
    controls->HeadLight();
    EXPECT_TRUE(car->HeadlightOn);
    controls->HeadLight();
    EXPECT_FALSE(car->HeadlightOn);
    // No police lights on this car: nothing happens.
    controls->PoliceLightSwitch();
    EXPECT_EQ(controls->PLValue, 0);
    // The lights are added long after CarSetup(), so the switch has to look for them when it is
    // pressed and not rely on something found at set-up.
    auto& lights = car->object().addComponent<PoliceLights>();
    controls->PoliceLightSwitch();
    EXPECT_EQ(controls->PLValue, 1);
    // PLValue and activeLight must change together; if they drifted apart, the next press would do
    // the opposite of what the lights show.
    EXPECT_TRUE(lights.activeLight);
    controls->PoliceLightSwitch();
    EXPECT_EQ(controls->PLValue, 0);
    EXPECT_FALSE(lights.activeLight);
}

TEST_F(CarControlsFixture, PoliceLightsFlashInTurnWhileSetAndGoDarkWhenCleared) {
    sl::SceneObject& car = scene.createObject("Car");
    PoliceLights& pl = car.addComponent<PoliceLights>();
    Lamp& red = scene.createObject("Red", &car.transform()).addComponent<Lamp>();
    Lamp& blue = scene.createObject("Blue", &car.transform()).addComponent<Lamp>();
    pl.redLights = {sl::Handle<Lamp>(&red)};
    pl.blueLights = {sl::Handle<Lamp>(&blue)};
    pl.activeLight = true;
    bool sawRed = false, sawBlue = false;
    // Fifty frames give the flashing one second to show both colours. Each flag needs one lamp lit
    // while the other is dark in the same frame, so lamps flashing together would fail.
    for (int i = 0; i < 50; ++i) {
        frames(1);
        sawRed = sawRed || (red.intensity > 0 && blue.intensity == 0);
        sawBlue = sawBlue || (blue.intensity > 0 && red.intensity == 0);
    }
    EXPECT_TRUE(sawRed && sawBlue);
    pl.activeLight = false;
    frames(1);
    // One frame is enough to darken both lamps, whichever of them was lit when the flag was
    // cleared.
    EXPECT_EQ(red.intensity + blue.intensity, 0.0f);
}

TEST_F(CarControlsFixture, SideOccupancyAndExitPointChoice) {
    sl::SceneObject& carObj = scene.createObject("Car");
    carObj.addComponent<sl::RigidBody>().isKinematic = true;
    sl::SceneObject& e1 = scene.createObject("ExitPoint1", &carObj.transform());
    sl::SceneObject& e2 = scene.createObject("ExitPoint2", &carObj.transform());
    // Builds one door volume on the car. first and second are opposites and say which side the
    // volume stands on, and both volumes know both exit points.
    auto door = [&](const char* n, float x, bool first) -> CarComponent& {
        sl::SceneObject& o = scene.createObject(n, &carObj.transform());
        o.transform().setLocalPosition({x, 2, 0});
        auto& c = o.addComponent<sl::BoxCollider>();
        c.isTrigger = true;
        c.size = {2, 2, 2};
        auto& cc = o.addComponent<CarComponent>();
        cc.first = first;
        cc.second = !first;
        cc.ExitPoint1 = &e1;
        cc.ExitPoint2 = &e2;
        return cc;
    };
    CarComponent& left = door("pos", -3, true);
    CarComponent& right = door("pos", 3, false);
    // The link has to go both ways, because each volume passes on what blocks its side to the
    // other.
    left.otherone = &right;
    right.otherone = &left;
    frames(2);
    // A crate pushed into the left door volume blocks side 1 on both volumes.
    sl::SceneObject& crate = box("Crate", {-3, 2, 0}, {1, 1, 1});
    // Without gravity the crate stays inside the volume instead of falling out of it.
    crate.addComponent<sl::RigidBody>().useGravity = false;
    frames(2);
    EXPECT_FALSE(left.Exit1);
    // The crate touches only the left volume, so the right one can know of it only through
    // otherone.
    EXPECT_FALSE(right.Exit1);
    EXPECT_TRUE(left.Exit2 && right.Exit2);

    struct Case {
        bool exit1, exit2;
        sl::SceneObject* fromLeft;
        sl::SceneObject* fromRight;
    };
    // Each side prefers its own exit; with both blocked the choice stays as it was.
    const Case cases[] = {{true, true, &e1, &e2}, {false, true, &e2, &e2}, {true, false, &e1, &e1}, {false, false, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exit1 << c.exit2);
        // The flags are written by hand and the choice is asked for directly, with no tick in
        // between that could update them from the volumes.
        for (CarComponent* cc : {&left, &right}) {
            cc->Exit1 = c.exit1;
            cc->Exit2 = c.exit2;
            // Cleared first, so that "no choice made" can be told apart from a choice left over
            // from the previous case.
            cc->carenterpoint = nullptr;
            cc->ExitPontDeterm();
        }
        EXPECT_EQ(left.carenterpoint.get(), c.fromLeft);
        EXPECT_EQ(right.carenterpoint.get(), c.fromRight);
    }
    // Leaving frees the side again.
    left.Exit1 = right.Exit1 = false;
    // The object is destroyed rather than moved out, so a blocker that disappears must release the
    // side as well. Both volumes have to notice.
    scene.destroy(crate);
    frames(2);
    EXPECT_TRUE(left.Exit1 && right.Exit1);
}

TEST_F(CarControlsFixture, OnlyVolumesNamedPosTargetACar) {
    sl::SceneObject& player = scene.createObject("Player");
    // The player starts clear of both volumes, which stand at x = 0 and x = 10, so each later move
    // is a real entry.
    player.transform().setPosition({20, 0, 0});
    player.addComponent<sl::RigidBody>().useGravity = false;
    auto& capsule = player.addComponent<sl::CapsuleCollider>();
    capsule.center = {0, 1, 0};
    EnterExitCar& eec = player.addComponent<EnterExitCar>();
    sl::SceneObject& enterButton = scene.createObject("EnterButton");
    enterButton.setActive(false);
    eec.EnterButton = &enterButton;
    CarInputControl& controls = scene.createObject("Controls").addComponent<CarInputControl>();
    eec.TargetCar = &controls;
    sl::SceneObject& carObj = scene.createObject("Car");
    carObj.addComponent<sl::VehicleController>();
    // Both volumes carry the same component and the same car; apart from where they stand, only
    // the name differs, so the name must decide.
    for (const char* name : {"Water", "pos"}) {
        sl::SceneObject& v = box(name, {std::string(name) == "pos" ? 10.0f : 0.0f, 1, 0}, {2, 2, 2}, true);
        v.addComponent<CarComponent>().car = &carObj;
    }
    frames(2);
    // The player is moved directly, and the frames that follow give physics time to notice the new
    // overlap.
    player.transform().setPosition({0, 0, 0}); // into the water volume
    frames(3);
    EXPECT_EQ(controls.target.get(), nullptr);
    EXPECT_FALSE(enterButton.activeSelf());
    EXPECT_EQ(eec.carcomp.get(), nullptr);
    player.transform().setPosition({10, 0, 0}); // into the door volume
    frames(3);
    EXPECT_EQ(controls.target.get(), &carObj);
    // The test never calls CarSetup() here, so entering the door volume must bind the car's
    // controller too, not just set the target.
    EXPECT_EQ(controls.carScript.get(), carObj.getComponent<sl::VehicleController>());
    EXPECT_TRUE(enterButton.activeSelf());
    player.transform().setPosition({20, 0, 0}); // out again: the button hides, the car stays targeted
    frames(3);
    EXPECT_FALSE(enterButton.activeSelf());
    EXPECT_EQ(controls.target.get(), &carObj);
}

TEST_F(CarControlsFixture, TheDoorAnimationReachesOnlyTheLastCarToStart) {
    // The array follows creation order, so anims[1] belongs to the car that starts last and takes
    // over CarAnimations::Instance.
    sl::Animator* anims[2];
    for (int i = 0; i < 2; ++i) {
        sl::SceneObject& c = scene.createObject(i == 0 ? "Sedan" : "PoliceCar");
        anims[i] = &c.addComponent<sl::Animator>();
        anims[i]->controller = "anim/car.json";
        c.addComponent<CarAnimations>();
    }
    EnterExitCar& eec = scene.createObject("Player").addComponent<EnterExitCar>();
    frames(1);
    // The rest of the test depends on which car holds Instance, so it stops here if that is not
    // the second one.
    ASSERT_EQ(CarAnimations::Instance, anims[1]->object().getComponent<CarAnimations>());
    // The event names no car. It goes to whichever one Instance points at, so the first car's door
    // must stay shut.
    eec.OnCarEvent("OpenDoor");
    EXPECT_FALSE(anims[0]->getBool("Open"));
    EXPECT_TRUE(anims[1]->getBool("Open"));
    EXPECT_FALSE(anims[1]->getBool("Close"));
    // The car's own clip closes the door again at its end.
    frames(100);
    EXPECT_FALSE(anims[1]->getBool("Open"));
    EXPECT_TRUE(anims[1]->getBool("Close"));
}

TEST_F(CarControlsFixture, FlipBackRightsTheCarAfterItsWait) {
    box("Road", {0, -0.5f, 0}, {200, 1, 200});
    sl::SceneObject& carObj = box("Car", {0, 1.5f, 0}, {3.8f, 1.6f, 9.0f});
    carObj.transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) *
                                   glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    auto& body = carObj.addComponent<sl::RigidBody>();
    body.mass = 1200;
    carObj.addComponent<sl::VehicleController>();
    CarInputControl& controls = scene.createObject("Controls").addComponent<CarInputControl>();
    controls.target = &carObj;
    controls.CarSetup();
    // Two seconds for the car to drop and come to rest on its roof before the flip is tested.
    frames(100);
    ASSERT_LT(carObj.transform().up().y, -0.9f); // lying on its roof
    controls.RestCar();
    EXPECT_EQ(controls.restTime, 2.0f);
    // 60 frames are 1.2 s, enough for the flip but shorter than the 2 s wait, which the second
    // half of the test relies on.
    frames(60);
    EXPECT_GT(carObj.transform().up().y, 0.95f);
    const glm::vec3 f = carObj.transform().forward();
    // The start pose is a yaw of 30 degrees followed by a half roll about world z. The forward
    // vector (0.5, 0, 0.87) becomes (-0.5, 0, 0.87), which is a heading of -30 degrees.
    EXPECT_NEAR(std::atan2(f.x, f.z), glm::radians(-30.0f), 0.1f); // the nose keeps pointing where it did
    // Over again: a flip asked for within the wait is ignored; after the wait it works.
    carObj.transform().setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    frames(10);
    // 70 frames, or 1.4 s, have passed since the first flip, so about 0.6 s of the wait is left.
    ASSERT_GT(controls.restTime, 0.0f);
    controls.RestCar();
    frames(20);
    EXPECT_LT(carObj.transform().up().y, -0.9f);
    frames(30);
    // 2.4 s after the first flip the wait is over and rests at exactly 0. Had the ignored request
    // started it again, about a second would remain.
    EXPECT_EQ(controls.restTime, 0.0f);
    controls.RestCar();
    frames(60);
    EXPECT_GT(carObj.transform().up().y, 0.95f);
}

// The car's flip, siren and restart keys are actions of the driving context: rebindable, and
// dead on foot, where G picks up and R reloads.
TEST_F(CarControlsFixture, TheCarsKeysAreRebindableActionsThatActOnlyWhileDriving) {
    sl::Input::reset();
    sl::SceneObject& carObj = scene.createObject("Car");
    // The scene has no ground, so gravity is switched off to keep the car where it is.
    carObj.addComponent<sl::RigidBody>().useGravity = false;
    auto& car = carObj.addComponent<sl::VehicleController>();
    carObj.addComponent<PoliceLights>();
    CarInputControl& controls = scene.createObject("Controls").addComponent<CarInputControl>();
    controls.target = &carObj;
    sl::SceneObject& panel = scene.createObject("RestartPanel");
    panel.setActive(false);
    controls.RestartPanel = &panel;
    controls.CarSetup();
    frames(1);
    // Holds a key for one frame and releases it for the next. Input advances before the scene each
    // time, so the actions see a clean press and the following press of the same key counts as
    // new.
    auto press = [&](sl::Key k) {
        for (bool down : {true, false}) {
            sl::Input::setKey(k, down);
            sl::Input::beginFrame(0.02f);
            frames(1);
        }
    };
    auto* lights = carObj.getComponent<PoliceLights>();
    const bool sirenBefore = lights->activeLight;
    // On foot (the car not driven, the context on foot) nothing of the car reacts.
    press(sl::Key::G);
    press(sl::Key::E);
    EXPECT_EQ(controls.restTime, 0.0f);
    EXPECT_EQ(lights->activeLight, sirenBefore);

    // Driving takes both steps: the car must be the controlled one, and the input context must be
    // switched from on foot to driving.
    car.activeControl = true;
    scene.actions().setContext(sl::InputActions::Context::Driving);
    press(sl::Key::G);
    EXPECT_GT(controls.restTime, 0.0f);
    press(sl::Key::E);
    EXPECT_NE(lights->activeLight, sirenBefore);

    std::string error;
    ASSERT_TRUE(scene.actions().rebind("CarRestart", 0, static_cast<int>(sl::Key::K), error)) << error;
    // After rebinding, the old key must do nothing. It is tried first, while the panel is still
    // closed, so a leftover binding would show.
    press(sl::Key::R);
    EXPECT_FALSE(panel.activeSelf());
    press(sl::Key::K);
    EXPECT_TRUE(panel.activeSelf());
    controls.CancelRestart();
    // Cleared again because key state is static and would reach the next test.
    sl::Input::reset();
}

TEST_F(CarControlsFixture, PropsFallOnlyWhenACarHitsThem) {
    box("Road", {0, -0.5f, 0}, {200, 1, 200});
    sl::SceneObject& cone = box("Cone", {0, 0.6f, 0}, {0.9f, 1.2f, 0.9f});
    auto& rb = cone.addComponent<sl::RigidBody>();
    rb.isKinematic = true;
    cone.addComponent<CarHit>();
    // Sends a box from z = 4 towards the cone at 8 m/s. In 40 frames it could cover 6.4 m, well
    // past the cone at z = 0, so it is sure to arrive.
    auto push = [&](const char* name, const char* tag) {
        sl::SceneObject& o = box(name, {0, 0.7f, 4}, {1, 1, 1});
        o.tag = tag;
        auto& b = o.addComponent<sl::RigidBody>();
        b.useGravity = false;
        b.setVelocity({0, 0, -8});
        frames(40);
        // The box is removed and a frame is run, so the next one starts with a clear path.
        scene.destroy(o);
        frames(1);
    };
    push("Ball", "Untagged");
    EXPECT_TRUE(rb.isKinematic); // something that is not a car bounces off
    // Same size, path and speed as the ball; the tag is what makes the prop give way.
    push("Car", "Car");
    EXPECT_FALSE(rb.isKinematic);
}

TEST_F(CarControlsFixture, AFastCarPushesAPropAsideInsteadOfStoppingOnIt) {
    // 20 m/s is a third of a metre per step: the prop must be free before the car reaches it.
    box("Road", {0, -0.5f, 0}, {200, 1, 200});
    sl::SceneObject& cone = box("Cone", {0, 0.6f, 0}, {0.9f, 1.2f, 0.9f});
    auto& rb = cone.addComponent<sl::RigidBody>();
    rb.isKinematic = true;
    // Once freed, the prop weighs 5 against the car's 1200, so hitting it costs the car little
    // speed. A prop still kinematic at contact would act like a wall.
    rb.mass = 5;
    cone.addComponent<CarHit>();
    sl::SceneObject& car = box("Car", {0, 0.7f, 8}, {1.8f, 1, 4});
    car.tag = "Car";
    auto& body = car.addComponent<sl::RigidBody>();
    body.useGravity = false;
    body.mass = 1200;
    body.setVelocity({0, 0, -20});
    // 30 frames are 0.6 s, in which an unhindered car covers 12 m, from z = 8 to z = -4. The limit
    // of -1 below therefore leaves room for some loss.
    frames(30);
    EXPECT_FALSE(rb.isKinematic);
    EXPECT_LT(car.transform().position().z, -1.0f); // through where the cone stood
    EXPECT_LT(body.velocity().z, -15.0f);            // at most a small loss of speed
    // The child object used for sensing cars must be gone once the prop has been released.
    EXPECT_EQ(cone.transform().find("CarSense"), nullptr);
}

TEST(CarPrefabs, BrokenCarsAreRefusedNamingFileObjectAndField) {
    sl::EngineComponents::registerAll();
    GameComponents::registerAll();
    // The process id is part of the folder name, so test runs at the same time do not overwrite
    // each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("cars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "levels");
    // One prefab variant and the error it must cause. An empty field marks the variant that has to
    // load.
    struct Case {
        const char* what;
        const char* wheels;
        float mass;
        const char* field;
        const char* words;
    };
    // The body is 3.8 wide, so it reaches 1.9 to each side. In the second case wheel 3 sits at x =
    // 9, and the error must name that index.
    const Case cases[] = {
        {"no wheels", "[]", 1200, "WheelVehicle.wheelPositions", "at least one wheel"},
        {"a wheel outside the body", "[[-1.6,0.95,2.9],[1.6,0.95,2.9],[-1.6,0.95,-2.9],[9,0.95,-2.9]]", 1200,
         "WheelVehicle.wheelPositions[3]", "outside the car's body"},
        {"zero mass", "[[-1.6,0.95,2.9],[1.6,0.95,2.9]]", 0, "RigidBody.mass", "mass above 0"},
        {"a good car", "[[-1.6,0.95,2.9],[1.6,0.95,2.9],[-1.6,0.95,-2.9],[1.6,0.95,-2.9]]", 1200, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // written and closed before the loader opens it.
        std::ofstream(dir / "prefabs" / "car.json")
            << R"({"format":1,"root":{"name":"Car","tag":"Car","components":[)"
            << R"({"type":"RigidBody","fields":{"mass":)" << c.mass << "}},"
            << R"({"type":"BoxCollider","fields":{"center":[0,1.3,0],"size":[3.8,1.6,9]}},)"
            << R"({"type":"WheelVehicle","fields":{"wheelPositions":)" << c.wheels << "}},"
            << R"({"type":"VehicleController"}]}})";
        // The prefab path in the level is relative, so the data root must point at the temporary
        // folder during loading.
        sl::DataPaths::setRoot(dir);
        sltest::ServicedScene s;
        sl::LoadError err;
        sl::LevelLoader::Document doc;
        // Building runs only if preparing succeeded, so err describes the first step that failed.
        const bool ok = sl::LevelLoader::prepareText(R"({"format":1,"objects":[{"prefab":"prefabs/car.json","name":"Parked"}]})",
                                                      "levels/road.json", doc, err) &&
                        sl::LevelLoader::build(s, doc, err);
        // The root is restored right after loading, ahead of the early continue, so no case leaves
        // it pointing at the temporary folder.
        sl::DataPaths::setRoot({});
        if (!*c.field) {
            EXPECT_TRUE(ok) << err.text();
            continue;
        }
        EXPECT_FALSE(ok);
        // The fault is reported against the prefab's file, not the level that uses it, but under
        // the name the level gave the object.
        EXPECT_EQ(err.file, "prefabs/car.json");
        EXPECT_EQ(err.object, "/Parked");
        EXPECT_EQ(err.field, c.field);
        EXPECT_NE(err.message.find(c.words), std::string::npos) << err.message;
        EXPECT_EQ(s.find("/Parked"), nullptr); // nothing of the refused load stays
    }
    std::filesystem::remove_all(dir);
}

TEST_F(CarControlsFixture, InputCarSystemFeedsTheStandardControllerFromKeysOrButtons) {
    sl::Input::reset();
    sl::SceneObject& c = scene.createObject("Car");
    auto& car = c.addComponent<sl::StandardCarController>();
    auto& in = c.addComponent<InputCarSystem>();
    in.control = InputCarSystem::touch;
    frames(1);
    // In touch mode these calls stand in for the on-screen buttons; the next frame passes the
    // values on to the controller.
    in.AccelInput(-0.6f);
    in.SterrInput(0.4f);
    in.BrakeInput(1);
    frames(1);
    // The throttle doubles as the foot brake: its negative part brakes or reverses.
    EXPECT_EQ(car.accel, 0.0f);
    // One signed throttle is split in two: -0.6 gives an accel of 0 and a foot brake of -0.6,
    // while a full +1 further down gives 1 and 0.
    EXPECT_FLOAT_EQ(car.footBrake, -0.6f);
    EXPECT_FLOAT_EQ(car.steering, 0.4f);
    EXPECT_EQ(car.handBrake, 1.0f);
    in.control = InputCarSystem::Keyboard;
    sl::Input::setAxisOverride("Vertical", 1.0f);
    sl::Input::setAxisOverride("Horizontal", -1.0f);
    // Reaching 1 takes a third of a second, about 17 frames, so 30 frames end exactly at the limit
    // and can be compared without a tolerance.
    for (int i = 0; i < 30; ++i) { // the axes ease in at 3 units per second
        sl::Input::beginFrame(0.02f);
        frames(1);
    }
    EXPECT_EQ(in.Accel, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    EXPECT_EQ(car.accel, 1.0f);
    EXPECT_EQ(car.footBrake, 0.0f);
    // Also removes the axis overrides, which would otherwise keep steering in later tests.
    sl::Input::reset();
}

TEST_F(CarControlsFixture, CameraFollowClosesOnItsTargetsOffsetPoint) {
    sl::SceneObject& target = scene.createObject("Target");
    // The target is turned by 90 degrees, so its backward direction is world -x. This shows
    // whether the offset is rotated with the target or wrongly added in world axes.
    target.transform().setPositionAndRotation({10, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& follow = scene.createObject("Camera").addComponent<CameraFollow>();
    follow.target = &target;
    follow.offset = {0, 2, -5}; // behind and above, in the target's frame: world (5, 2, 0)
    follow.translateSpeed = 10;  // a fifth of the way per 0.02 s step
    follow.rotationSpeed = 100;  // clamped to all the way
    frames(1);
    const glm::vec3 p = follow.transform().position();
    // The camera starts at the origin, and 10 * 0.02 = 0.2 of the way to (5, 2, 0) is (1, 0.4, 0).
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.4f, 1e-3f);
    // 100 * 0.02 = 2 is limited to 1, so the rotation is reached in one step. The absolute value
    // accepts q and -q, which are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(follow.transform().rotation(), target.transform().rotation())), 1.0f, 1e-5f);
    // Each step leaves 0.8 of the distance, so after about a hundred of them the remainder is far
    // below the tolerance.
    frames(100);
    EXPECT_NEAR(glm::length(follow.transform().position() - glm::vec3(5, 2, 0)), 0.0f, 1e-3f);
}
