// The small behaviours the levels carry for one job each, and the data holders kept for older
// level files: what each does (or, for the holders, that they load their described values and do
// nothing).
#include "game/flow/NewBehaviourScript.h"
#include "tests/support/ServicedScene.h"
#include "game/inventory/ChangeSprite.h"
#include "game/player/FpsCamera.h"
#include "game/player/MyCamera.h"
#include "game/player/RagdollScript.h"
#include "game/vehicles/Driver.h"
#include "game/vehicles/Vehicle.h"
#include "game/weapons/mParent.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// These tests give each small component a scene of its own, step it at a fixed 60 frames a second
// and read the result from its public fields or from the component it drives. frames() opens an
// input frame before each tick, so a key set just before the call is down for the tick that
// follows. Key state is global and outlives a scene, which is why it is reset on both sides of a
// test.
struct SmallFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        sl::Input::reset();
    }
    void TearDown() override { sl::Input::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sl::Input::beginFrame(1.0f / 60);
            scene.tick(1.0f / 60);
        }
    }
};

TEST_F(SmallFixture, ChangeSpriteShowsThePictureOfTheModeItSwitchesToAndFlipsOnEveryPress) {
    sl::SceneObject& b = scene.createObject("CameraButton");
    sl::Image& img = b.addComponent<sl::Image>();
    img.sprite = "circle";
    ChangeSprite& cs = b.addComponent<ChangeSprite>();
    cs.TPS = "circle";
    cs.FPS = "ring";
    cs.button = &img;
    cs.IsFPS = true; // the level starts in third person: the first press goes to first person
    frames(1);
    // IsFPS names the mode the next press goes to, not the one in use: pressed while true, it
    // shows the FPS picture "ring" and turns false, and the second press undoes both.
    cs.switchFPS();
    EXPECT_EQ(img.sprite, "ring");
    EXPECT_FALSE(cs.IsFPS);
    cs.switchFPS();
    EXPECT_EQ(img.sprite, "circle");
    EXPECT_TRUE(cs.IsFPS);
}

TEST_F(SmallFixture, MParentStartsOnTheGroundAndMovesItsObjectToTheHandOrTheBackOnce) {
    sl::SceneObject& rig = scene.createObject("CarryRig");
    sl::MultiParentConstraint& con = rig.addComponent<sl::MultiParentConstraint>();
    con.constrainedObject = &scene.createObject("Crowbar");
    // The order here fixes the source indices used below: 0 is Ground, 1 is Hand, 2 is Back.
    for (const char* n : {"Ground", "Hand", "Back"}) con.sourceObjects.emplace_back(&scene.createObject(n, &rig.transform()));
    // Starting at 0.3, neither 0 nor 1, shows that the first frame writes all three weights.
    con.sourceWeights = {0.3f, 0.3f, 0.3f};
    mParent& m = rig.addComponent<mParent>();
    // The field takes the object that carries the constraint, not the constraint itself.
    m.mParentCon = &rig;
    frames(1); // first frame: Ground, applied at once, then Idle
    EXPECT_EQ(m.m_Mode, mParent::Idle);
    EXPECT_EQ(con.getSourceWeight(0), 1.0f);
    EXPECT_EQ(con.getSourceWeight(1), 0.0f);
    EXPECT_EQ(con.getSourceWeight(2), 0.0f);
    struct Case {
        void (mParent::*op)();
        int source;
    } cases[] = {{&mParent::hand, 1}, {&mParent::back, 2}};
    for (const Case& c : cases) {
        (m.*c.op)();
        frames(1);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(con.getSourceWeight(s), s == c.source ? 1.0f : 0.0f) << c.source << " " << s;
        EXPECT_EQ(m.m_Mode, mParent::Idle);
    }
    // Idle writes nothing: weights set by others stay
    con.setSourceWeight(0, 0.5f);
    frames(1);
    EXPECT_EQ(con.getSourceWeight(0), 0.5f);
}

TEST_F(SmallFixture, RagdollScriptHoldsTheBodiesKinematicUntilSpaceDropsThemForGood) {
    sl::SceneObject& dummy = scene.createObject("Dummy");
    sl::Animator& anim = dummy.addComponent<sl::Animator>();
    dummy.addComponent<RagdollScript>();
    // The leg joins after the script was added, yet the first frame must still reach its body.
    // Starting it non-kinematic makes that change visible.
    sl::SceneObject& leg = scene.createObject("Leg", &dummy.transform());
    sl::RigidBody& body = leg.addComponent<sl::RigidBody>();
    body.isKinematic = false;
    frames(1);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_TRUE(anim.enabled());
    sl::Input::setKey(sl::Key::Space, true);
    frames(1);
    EXPECT_FALSE(body.isKinematic);
    EXPECT_FALSE(anim.enabled());
    // Releasing the key and running on shows that the drop doesn't depend on Space being held.
    sl::Input::setKey(sl::Key::Space, false);
    frames(3);
    EXPECT_FALSE(body.isKinematic); // no way back
}

TEST_F(SmallFixture, TheDataHoldersKeepTheirDescribedDefaultsAndDoNothing) {
    sl::SceneObject& car = scene.createObject("Car");
    Vehicle& v = car.addComponent<Vehicle>();
    Driver& d = scene.createObject("Player").addComponent<Driver>();
    MyCamera& mc = scene.createObject("Cam").addComponent<MyCamera>();
    scene.createObject("FpsCam").addComponent<FpsCamera>();
    scene.createObject("Anything").addComponent<NewBehaviourScript>();
    // A position away from the origin, so a holder that moved or reset the car would fail the last
    // check.
    car.transform().setPosition({1, 2, 3});
    frames(5);
    d.Checkvehicle();
    EXPECT_TRUE(v.seats.empty());
    EXPECT_EQ(v.TimeToGoInVehicle, 1.0f);
    EXPECT_EQ(v.speed, 0.0f);
    EXPECT_EQ(mc.Rotationsensitivity, 8.0f);
    EXPECT_EQ(mc.CameraAnglespeed, 0.2f);
    EXPECT_EQ(car.transform().position(), glm::vec3(1, 2, 3));
}

} // namespace
