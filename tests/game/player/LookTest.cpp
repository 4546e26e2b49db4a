/*
 * Exercises the look controls from touch to camera, half at a time. LookFixture builds a player
 * with two look fields and two cameras, freezes the fields, writes TouchDist by hand and reads the
 * camera axes after a scene tick. FieldFixture covers the other half: it moves pointers in
 * sl::Input, runs a frame and reads the TouchDist the field worked out. Both clear sl::Input in
 * SetUp(), because that state is static and would carry over between tests.
 */
#include "game/core/SmoothDamping.h"
#include "tests/support/ServicedScene.h"
#include "game/player/FixedTouchField.h"
#include "game/player/Myplayer.h"
#include "game/weapons/FireButton.h"

#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/input/Input.h"
#include "engine/ui/ActionButton.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// A player with its two look fields, fire button and cameras, without animations or physics.
struct LookFixture : ::testing::Test {
    sltest::ServicedScene scene;
    Myplayer* player = nullptr;
    FixedTouchField* look = nullptr;
    FixedTouchField* fireLook = nullptr;
    FireButton* fire = nullptr;
    sl::OrbitCamera* tps = nullptr;
    sl::FirstPersonCamera* fps = nullptr;
    sl::PanTilt* pov = nullptr;

    void SetUp() override {
        sl::Input::reset();
        sl::SceneObject& cam = scene.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.addComponent<sl::Camera>();
        look = &scene.createObject("LookField").addComponent<FixedTouchField>();
        sl::SceneObject& fb = scene.createObject("FireButton");
        fireLook = &fb.addComponent<FixedTouchField>();
        fireLook->firebutton = true;
        fire = &fb.addComponent<FireButton>();
        sl::SceneObject& p = scene.createObject("Player");
        tps = &scene.createObject("TpsCam", &p.transform()).addComponent<sl::OrbitCamera>();
        sl::SceneObject& f = scene.createObject("FpsCam", &p.transform());
        fps = &f.addComponent<sl::FirstPersonCamera>();
        pov = &f.addComponent<sl::PanTilt>();
        // The player's references are filled in between beginBatch() and endBatch(), so it is
        // fully wired once the batch ends.
        scene.beginBatch();
        player = &p.addComponent<Myplayer>();
        player->vcamTps = tps;
        player->vcamFps = fps;
        player->touchField = look;
        player->FireField = fireLook;
        player->buttonfire = fire;
        player->enablemobile = true;
        scene.endBatch();
        // Third person starts as the live view: 20 against 10, the pair that ChangeTpsFps() is
        // expected to swap.
        tps->priority = 20;
        fps->priority = 10;
        scene.tick(0.02f);
        // The fields' own per-frame step would read the (empty) pointer state: hold their values.
        look->setEnabled(false);
        fireLook->setEnabled(false);
    }
};

TEST_F(LookFixture, CameraLookTableForTheFourModes) {
    struct Case {
        bool fps, fireHeld;
        float rate, sense;
    };
    const float dt = 0.02f;
    for (Case c : {Case{false, false, 40, 1.5f}, Case{false, true, 50, 0.5f}, Case{true, false, 30, 2.0f},
                   Case{true, true, 50, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << "fps " << c.fps << " fire " << c.fireHeld);
        // The sensitivity that does not belong to the fire state is set to 9, so reading the wrong
        // one gives a result far from the expected value.
        player->Tpsense = c.fireHeld ? 9 : c.sense;
        player->TpsAds = c.fireHeld ? c.sense : 9;
        player->Fpsense = c.fireHeld ? 9 : c.sense;
        player->FpsAds = c.fireHeld ? c.sense : 9;
        player->Fps = c.fps;
        // The smoothing state outlives a tick. Without clearing both vectors, a case would start
        // from the previous case's motion and miss the expectation below, which damps from zero.
        player->touchinput = glm::vec2(0.0f);
        player->inputvelocity = glm::vec2(0.0f);
        fire->pressed = c.fireHeld;
        // the chosen field moves (10, 5); the other one moves a lot, and must be ignored
        (c.fireHeld ? fireLook : look)->TouchDist = glm::vec2(10, 5);
        (c.fireHeld ? look : fireLook)->TouchDist = glm::vec2(300, 300);
        tps->xAxisValue = 100;
        tps->yAxisValue = 0.5f;
        pov->panValue = 0;
        pov->tiltValue = 0;
        player->cameraX = 0;
        player->cameraY = 0;
        scene.tick(dt);

        // The expected input is one damping step from rest towards the chosen field's (10, 5),
        // made with the same helper and a fresh velocity.
        glm::vec2 v(0.0f);
        const glm::vec2 t = SmoothDamping::damp(glm::vec2(0.0f), glm::vec2(10, 5), v, 0.2f, dt);
        EXPECT_NEAR(player->touchinput.x, t.x, 1e-5);
        if (!c.fps) {
            // For the first case the factor is 40 * 0.1 * 0.02 * 1.5 = 0.12 per smoothed unit;
            // with fire held it is 50 * 0.1 * 0.02 * 0.5 = 0.05.
            EXPECT_NEAR(tps->xAxisValue, 100 + t.x * c.rate * 0.1f * dt * c.sense, 1e-4);
            // The vertical axis runs from 0 to 1, hence the extra 2 / 360 and the tight tolerance;
            // the sign is inverted, so a positive y lowers it.
            EXPECT_NEAR(tps->yAxisValue, 0.5f + (t.y / 360 * 2) * (-c.rate) * 0.1f * dt * c.sense, 1e-6);
            EXPECT_EQ(pov->panValue, 0);
        } else {
            // Panning uses 0.2 where tilting uses 0.1: in the third case that is 0.24 against 0.12
            // per smoothed unit.
            EXPECT_NEAR(pov->panValue, t.x * c.rate * 0.2f * dt * c.sense, 1e-5);
            EXPECT_NEAR(pov->tiltValue, -t.y * c.rate * 0.1f * dt * c.sense, 1e-5);
            // First-person look also adds to cameraX and cameraY. cameraY uses the orbit's own
            // vertical scale, so it can be handed back to the orbit later.
            EXPECT_NEAR(player->cameraX, t.x * c.rate * 0.2f * dt * c.sense, 1e-5);
            EXPECT_NEAR(player->cameraY, c.sense * dt * 0.1f * (t.y / -360 * 2 * c.rate), 1e-6);
            EXPECT_EQ(tps->xAxisValue, 100);
        }
    }
}

TEST_F(LookFixture, SwitchingToFirstPersonAndBackRestoresTheOrbit) {
    tps->xAxisValue = 30;
    tps->yAxisValue = 0.4f;
    player->ChangeTpsFps();
    EXPECT_TRUE(player->Fps);
    EXPECT_EQ(fps->priority, 20);
    EXPECT_EQ(tps->priority, 10);
    look->TouchDist = glm::vec2(40, -20);
    for (int i = 0; i < 30; ++i) scene.tick(0.02f);
    // The drag stops, and 60 idle ticks let the smoothed input die away, so x and y are read when
    // they have settled.
    look->TouchDist = glm::vec2(0, 0);
    for (int i = 0; i < 60; ++i) scene.tick(0.02f);
    const float x = player->cameraX, y = player->cameraY;
    EXPECT_GT(x, 30.0f); // first-person look carried the orbit value along
    player->ChangeTpsFps();
    EXPECT_FALSE(player->Fps);
    EXPECT_EQ(tps->priority, 20);
    // The way back normalises both values: the horizontal one is wrapped as an angle, the vertical
    // one is limited to 0..1.
    EXPECT_NEAR(tps->xAxisValue, sl::wrapDegrees(x), 1e-4);
    EXPECT_NEAR(tps->yAxisValue, std::clamp(y, 0.0f, 1.0f), 1e-6);
}

struct FieldFixture : ::testing::Test {
    sltest::ServicedScene scene;
    FixedTouchField* field = nullptr;
    sl::SceneObject* panel = nullptr;
    void SetUp() override {
        sl::Input::reset();
        panel = &scene.createObject("Panel");
        panel->setActive(false);
        field = &scene.createObject("Field").addComponent<FixedTouchField>();
        field->firebutton = true;
        field->panel = panel;
        frame();
    }
    // Input advances before the scene, so a pointer moved just before frame() is what the field
    // sees in that tick.
    void frame() {
        sl::Input::beginFrame(1.0f / 60);
        scene.tick(1.0f / 60);
    }
    // The call goes through sl::Behaviour, so it compiles whatever access FixedTouchField gives
    // its override. It only delivers the event: the pointer itself must be set in sl::Input by the
    // test.
    void press(int id, glm::vec2 pos) {
        sl::PointerEvent e;
        e.pointerId = id;
        e.position = pos;
        static_cast<sl::Behaviour*>(field)->onPointerDown(e);
    }
};

TEST_F(FieldFixture, TouchDistFollowsTheTouchAtThePointerIndex) {
    sl::Input::pointerDown(0, {100, 100});
    sl::Input::pointerDown(1, {600, 300});
    frame();
    press(1, {600, 300});
    EXPECT_TRUE(panel->activeSelf());
    // Touch 0 stays still at (100, 100), so a field that followed the wrong touch would report no
    // movement instead of (12, -5).
    sl::Input::pointerMove(1, {612, 295});
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(12, -5));
    // TouchDist is the movement of one frame, not the distance since the press, so it falls back
    // to zero here.
    frame(); // no movement
    EXPECT_EQ(field->TouchDist, glm::vec2(0, 0));
    static_cast<sl::Behaviour*>(field)->onPointerUp({});
    EXPECT_FALSE(panel->activeSelf());
    sl::Input::pointerMove(1, {700, 300});
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(0, 0)); // released: nothing
}

TEST_F(FieldFixture, APointerIdOutsideTheTouchesReadsTheMouse) {
    sl::Input::pointerMove(-1, {50, 60});
    frame();
    press(-1, {50, 60});
    sl::Input::pointerMove(-1, {58, 70});
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(8, 10));
    // a touch id that is no longer an index into the touches falls back to the mouse too
    press(3, {58, 70});
    // The press at (58, 70) sets a new starting point, so moving the mouse to (60, 70) gives (2,
    // 0).
    sl::Input::pointerMove(-1, {60, 70});
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(2, 0));
}

TEST_F(FieldFixture, AKeyHoldingTheControlDoesNotDrag) {
    sl::Input::pointerMove(-1, {50, 60}); // the mouse far from the control
    frame();
    // The press position is far from the mouse. Falling back to the mouse, as for other ids, would
    // turn that gap into a jump of (-1060, -140) in the next frame.
    press(sl::ActionButton::kPointerId, {1110, 200});
    EXPECT_TRUE(field->Pressed);
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(0, 0));
    sl::Input::pointerMove(-1, {80, 60});
    frame();
    EXPECT_EQ(field->TouchDist, glm::vec2(0, 0));
}

} // namespace
