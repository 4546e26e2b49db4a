#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/SdlInputSource.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace sl;

namespace {

struct ActionsFixture : ::testing::Test {
    void SetUp() override {
        Preferences::openInMemory();
        InputActions::resetDefaults();
        InputActions::setMouseCaptured(false);
        Input::reset();
        Log::clearRecent();
    }
    void TearDown() override {
        InputActions::resetDefaults();
        Input::reset();
    }
    static void frame() { Input::beginFrame(0.02f); }
    static int code(Key k) { return static_cast<int>(k); }
};

TEST_F(ActionsFixture, DefaultsFollowTheGamesKeysAndReadAsActions) {
    Input::setKey(Key::J, true);
    frame();
    EXPECT_TRUE(InputActions::down("Jump"));
    EXPECT_TRUE(InputActions::held("Jump"));
    frame();
    EXPECT_FALSE(InputActions::down("Jump"));
    Input::setKey(Key::J, false);
    Input::setKey(Key::Space, true); // the second binding
    frame();
    EXPECT_TRUE(InputActions::up("Jump") || InputActions::held("Jump"));
    EXPECT_TRUE(InputActions::held("Jump"));
    Input::setKey(Key::Space, false);
    Input::setKey(Key::W, true);
    Input::setKey(Key::D, true);
    frame();
    EXPECT_EQ(InputActions::keyboardMove(), glm::vec2(1, 1));
    // The movement axes are clamped to the unit circle.
    EXPECT_NEAR(Input::getAxisRaw("Move X"), 0.7071f, 1e-3f);
    EXPECT_NEAR(Input::getAxisRaw("Move Y"), 0.7071f, 1e-3f);
    EXPECT_FALSE(InputActions::held("NoSuchAction"));
    ASSERT_FALSE(Log::recent().empty());
    EXPECT_NE(Log::recent().back().find("NoSuchAction"), std::string::npos);
}

TEST_F(ActionsFixture, RebindingRefusesKeysHeldByAnotherActionAndIsStored) {
    std::string error;
    EXPECT_FALSE(InputActions::rebind("Crouch", 0, code(Key::J), error));
    EXPECT_EQ(error, "J is already bound to Jump");
    EXPECT_FALSE(InputActions::rebind("Crouch", 0, 12345, error));
    EXPECT_FALSE(InputActions::rebind("Nope", 0, code(Key::Q), error));
    ASSERT_TRUE(InputActions::rebind("Jump", 0, code(Key::Q), error)) << error;
    EXPECT_EQ(Preferences::getString("BindJump"), "Q");
    // The old key now does nothing; the new one jumps.
    Input::setKey(Key::J, true);
    frame();
    EXPECT_FALSE(InputActions::down("Jump"));
    Input::setKey(Key::Q, true);
    frame();
    EXPECT_TRUE(InputActions::down("Jump"));
    // J is free again, so another action may take it; a fresh load keeps both.
    ASSERT_TRUE(InputActions::rebind("Crouch", 1, code(Key::J), error)) << error;
    InputActions::resetDefaults();
    Preferences::setString("BindJump", "Q");
    Preferences::setString("BindCrouch2", "J");
    Preferences::deleteKey("BindJump2");
    InputActions::load();
    EXPECT_EQ(InputActions::find("Jump")->primary, code(Key::Q));
    EXPECT_EQ(InputActions::find("Crouch")->secondary, code(Key::J));
    InputActions::resetDefaults();
    EXPECT_EQ(InputActions::find("Jump")->primary, code(Key::J));
    EXPECT_EQ(Preferences::getString("BindJump"), "J");
}

TEST_F(ActionsFixture, ADamagedTableFallsBackToTheDefaultsWithALogLine) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"BindJump", "NotAKey"}, {"BindCrouch", "W"}}; // unknown name; W also moves forward
    for (const Case& c : cases) {
        InputActions::resetDefaults();
        Preferences::setString(c.key, c.value);
        Log::clearRecent();
        InputActions::load();
        EXPECT_EQ(InputActions::find("Jump")->primary, code(Key::J)) << c.key;
        EXPECT_EQ(InputActions::find("Crouch")->primary, code(Key::LeftControl)) << c.key;
        ASSERT_EQ(Log::recent().size(), 1u) << c.key;
        EXPECT_NE(Log::recent()[0].find("damaged"), std::string::npos);
    }
}

TEST_F(ActionsFixture, MouseBindingsCountOnlyWhileTheMouseIsCaptured) {
    Input::setMouseButton(0, true);
    frame();
    EXPECT_FALSE(InputActions::held("Fire")); // a click in a menu never fires
    InputActions::setMouseCaptured(true);
    EXPECT_TRUE(InputActions::held("Fire"));
}

TEST_F(ActionsFixture, CapturedLeftButtonFiresWithoutPressingTheScreen) {
    Input::pointerMove(-1, {900, 400}); // where the cursor was when the window took the mouse
    InputActions::setMouseCaptured(true);
    Input::setMouseButton(0, true);
    frame();
    EXPECT_TRUE(InputActions::down("Fire"));
    EXPECT_TRUE(Input::pointerEvents().empty()); // nothing on the HUD under the hidden cursor
    Input::setMouseButton(0, false);
    frame();
    EXPECT_TRUE(InputActions::up("Fire"));
    EXPECT_TRUE(Input::pointerEvents().empty());
    // Given back, the button is the mouse pointer's press again.
    InputActions::setMouseCaptured(false);
    Input::setMouseButton(0, true);
    frame();
    ASSERT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_EQ(Input::pointerEvents()[0].id, -1);
}

TEST_F(ActionsFixture, PadSticksHaveADeadZoneTriggersReadAsButtonsAndTheLastPadReleases) {
    Input::setPadCount(1);
    Input::setPadAxis(PadAxis::LeftX, 0.1f);
    Input::setPadAxis(PadAxis::LeftY, 1.0f);
    Input::setPadAxis(PadAxis::TriggerRight, 0.8f);
    Input::setPadButton(PadButton::A, true);
    frame();
    EXPECT_EQ(Input::getPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Move Y"), 1.0f);
    EXPECT_TRUE(InputActions::down("Fire"));
    EXPECT_TRUE(InputActions::down("Jump"));
    Input::setPadCount(0);
    frame();
    EXPECT_FALSE(InputActions::held("Fire"));
    EXPECT_FALSE(InputActions::held("Jump"));
    EXPECT_EQ(Input::getAxisRaw("Move Y"), 0.0f);
}

// A virtual controller attached through SDL, as a plugged-in pad would be: the window's input
// source opens it on the device event and feeds its buttons and sticks.
TEST_F(ActionsFixture, AVirtualGamepadIsOpenedAndDrivesTheActions) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks in this SDL: " << SDL_GetError();
    {
        SdlInputSource src;
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) src.handle(e);
            frame();
        };
        pump();
        ASSERT_EQ(Input::padCount(), 1);
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(j, nullptr);
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed forward
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
        pump();
        EXPECT_TRUE(InputActions::down("Jump"));
        EXPECT_FLOAT_EQ(Input::getAxisRaw("Move Y"), 1.0f);
        EXPECT_TRUE(Input::getKeyDown(Key::Escape)); // Start is the back key
        SDL_JoystickDetachVirtual(device);
        pump();
        EXPECT_EQ(Input::padCount(), 0);
        EXPECT_FALSE(InputActions::held("Jump"));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
