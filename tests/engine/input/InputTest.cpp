/*
 * Feeds raw keys, pointers, axis overrides and SDL events into the static Input class, closes a
 * frame with beginFrame, and checks what the getters then report. Input's state is shared by the
 * whole process, so the fixture resets it before and after each test. What is fed between two
 * frames is folded into one, which is why the tests call frame() between feeding and reading. The
 * last test goes one layer further out: it builds SDL events by hand and lets SdlInputSource turn
 * them into the same calls.
 */
#include "engine/input/Input.h"
#include "engine/scene/Log.h"

#include <gtest/gtest.h>

using namespace sl;

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override {
        Input::reset();
        Log::clearRecent();
    }
    void TearDown() override { Input::reset(); }
    // The frame length matters to the smoothed axes, which move by a fixed rate times dt; key
    // edges and touch phases only need the frame to pass.
    static void frame(float dt = 0.1f) { Input::beginFrame(dt); }
};

TEST_F(InputFixture, KeyEdgesOverFrames) {
    // Each row: what is fed before the frame, then down/held/up as read in that frame.
    struct Row {
        std::vector<bool> feed;
        bool down, held, up;
    };
    // The rows run in order on one key without a reset, so each starts from the state the row
    // before left. The last one relies on this: J is still held from the row above, so a release
    // and a new press give up, down and held together.
    const std::vector<Row> rows = {
        {{true}, true, true, false},         // press
        {{}, false, true, false},            // still held
        {{false}, false, false, true},       // release
        {{}, false, false, false},           // idle
        {{true, false}, true, false, true},  // tap between two frames
        {{true, true}, true, true, false},   // repeated down is one press
        {{false, true}, true, true, true},   // release and press again between frames
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (bool f : rows[i].feed) Input::setKey(Key::J, f);
        frame();
        EXPECT_EQ(Input::getKeyDown(Key::J), rows[i].down) << "row " << i;
        EXPECT_EQ(Input::getKey(Key::J), rows[i].held) << "row " << i;
        EXPECT_EQ(Input::getKeyUp(Key::J), rows[i].up) << "row " << i;
    }
    EXPECT_FALSE(Input::getKey(Key::K));
}

TEST_F(InputFixture, KeyNames) {
    EXPECT_EQ(keyFromName("J"), Key::J);
    // Letter case does not matter when a name is looked up.
    EXPECT_EQ(keyFromName("j"), Key::J);
    EXPECT_EQ(keyFromName("Space"), Key::Space);
    EXPECT_EQ(keyFromName("Escape"), Key::Escape);
    EXPECT_EQ(keyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("UpArrow"), Key::UpArrow);
    EXPECT_EQ(keyFromName("7"), Key::Alpha7);
    // Unknown and empty names both give Key::None, so a caller can test for that one value.
    EXPECT_EQ(keyFromName("Nope"), Key::None);
    EXPECT_EQ(keyFromName(""), Key::None);
    EXPECT_STREQ(keyName(Key::RightArrow), "RightArrow");
}

// The smoothed value moves 3 units per second towards the raw one: 0.1 s gives 0.3, another 0.1 s
// gives 0.6, and a full second would add 3 but stops at 1.
TEST_F(InputFixture, SmoothedAxisEasesTowardRawAndSnapsOnReversal) {
    Input::setKey(Key::D, true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.3f, 1e-6);
    frame(0.1f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.6f, 1e-6);
    frame(1.0f);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f); // never past the raw value
    // Reversal: snaps to 0 first, then eases toward -1.
    Input::setKey(Key::D, false);
    // Both key changes fall between the same two frames, so the raw axis goes straight from 1 to
    // -1 with no frame at 0 in between.
    Input::setKey(Key::LeftArrow, true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.3f, 1e-6);
    // Release: eases back to 0.
    Input::setKey(Key::LeftArrow, false);
    // Half the usual frame, so half the step: 0.05 s at 3 per second brings -0.3 to -0.15.
    frame(0.05f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.15f, 1e-6);
    // Opposite keys cancel; arrows and letters both count.
    Input::setKey(Key::W, true);
    Input::setKey(Key::DownArrow, true);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    Input::setKey(Key::Space, true);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Jump"), 1.0f);
}

TEST_F(InputFixture, OverridesReplaceRawAndRejectNonFinite) {
    Input::setAxisOverride("Vertical", 0.5f);
    // A full second is long enough for the smoothed value to reach the override as well, so both
    // reads agree.
    frame(1.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.5f);
    Input::setAxisOverride("Vertical", std::numeric_limits<float>::quiet_NaN());
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.5f); // kept
    EXPECT_FALSE(Log::recent().empty());
    // An empty optional removes the override. No key is down, so raw drops to 0 at once while the
    // smoothed value eases from 0.5 by 0.3 to 0.2.
    Input::setAxisOverride("Vertical", std::nullopt);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    EXPECT_NEAR(Input::getAxis("Vertical"), 0.2f, 1e-6);
    // Mouse axes are not smoothed, overridden or not.
    Input::setAxisOverride("Mouse X", 0.5f);
    // With smoothing, 0.1 s would have reached only 0.3.
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.5f);
    // A custom axis exists while overridden.
    Input::setAxisOverride("Steer", -0.25f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Steer"), -0.25f);
    // The rejected NaN above has already logged, so the log is emptied to count just the line for
    // the unknown axis.
    Log::clearRecent();
    EXPECT_FLOAT_EQ(Input::getAxis("NoSuchAxis"), 0.0f);
    EXPECT_EQ(Log::recent().size(), 1u);
}


TEST_F(InputFixture, AxisIdsReadAsTheirNamesAndOutliveAReset) {
    // The engine's axes have their fixed ids; every other name gets one of its own, once.
    const std::pair<const char*, Input::AxisId> engine[] = {
        {"Horizontal", Input::kHorizontal}, {"Vertical", Input::kVertical}, {"Jump", Input::kJump},
        {"Move X", Input::kMoveX},          {"Move Y", Input::kMoveY},     {"Mouse X", Input::kMouseX},
        {"Mouse Y", Input::kMouseY}};
    for (const auto& [name, id] : engine) EXPECT_EQ(Input::axisId(name), id) << name;
    const Input::AxisId steer = Input::axisId("Steer");
    EXPECT_EQ(Input::axisId("Steer"), steer);
    // An empty name gets the default id instead of a new one.
    EXPECT_EQ(Input::axisId(""), Input::AxisId{});

    Input::setKey(Key::D, true);
    Input::setAxisOverride("Steer", -0.5f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw(Input::kHorizontal), 1.0f);
    EXPECT_FLOAT_EQ(Input::getAxis(Input::kHorizontal), Input::getAxis("Horizontal"));
    EXPECT_FLOAT_EQ(Input::getAxisRaw(steer), -0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis(steer), Input::getAxis("Steer"));

    // After a reset the same id reads the fresh state: no override, an undefined name again.
    Input::reset();
    Log::clearRecent();
    frame(0.1f);
    EXPECT_EQ(Input::axisId("Steer"), steer);
    EXPECT_FLOAT_EQ(Input::getAxis(Input::kHorizontal), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxis(steer), 0.0f);
    // Read a second time on purpose: the log check below expects one line for both reads.
    EXPECT_FLOAT_EQ(Input::getAxis(steer), 0.0f);
    EXPECT_EQ(Log::recent().size(), 1u) << "an undefined axis is told once";
    // The default id and one that was never handed out read as 0.
    EXPECT_FLOAT_EQ(Input::getAxis(Input::AxisId{}), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxis(Input::AxisId{99999}), 0.0f);
}
TEST_F(InputFixture, TouchesKeepPlatformOrderPhasesAndDeltas) {
    Input::pointerDown(3, {100, 100});
    Input::pointerDown(0, {500, 200});
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3); // order of going down, not of id
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);

    // Two moves in one frame add up: from (100, 100) to (120, 90) the delta is (20, -10), not just
    // the last step.
    Input::pointerMove(3, {110, 95});
    Input::pointerMove(3, {120, 90});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(20, -10));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(1).deltaPosition, glm::vec2(0));
    ASSERT_EQ(Input::pointerEvents().size(), 1u); // the two moves are merged
    EXPECT_EQ(Input::pointerEvents()[0].position, glm::vec2(120, 90));

    // One finger lifts and another lands in the same frame, so three touches are listed. A frame
    // later the ended one is gone and the others move up an index, so a finger must be followed by
    // its fingerId and not by its index.
    Input::pointerUp(3, {120, 90});
    Input::pointerDown(1, {10, 10});
    frame();
    ASSERT_EQ(Input::touchCount(), 3); // the ended touch is listed in its last frame
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(5).fingerId, 0); // out of range: a default touch

    // Ignored: move/up of a pointer that is not down, a second down, non-finite positions.
    Input::pointerMove(7, {1, 1});
    Input::pointerUp(7, {1, 1});
    Input::pointerDown(0, {2, 2});
    Input::pointerDown(2, {std::numeric_limits<float>::infinity(), 0});
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(InputFixture, MouseIsPointerMinusOneAndButtonZero) {
    Input::pointerMove(-1, {50, 60});
    frame();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.0f); // no jump from the first position
    // The move from (50, 60) to (70, 40) is 20 pixels each way, and the axes read 2 and -2: a
    // tenth of the distance.
    Input::pointerDown(-1, {70, 40});
    Input::setMouseButton(0, true); // the same press: not a second one
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pointerEvents().size(), 1u);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse Y"), -2.0f);
    glm::vec2 p;
    EXPECT_TRUE(Input::pointerPosition(-1, p));
    // Releasing button 0 also lifts pointer -1, though it went down through pointerDown; its
    // position can then no longer be read.
    Input::setMouseButton(0, false);
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::pointerPosition(-1, p));
    EXPECT_EQ(Input::pointerEvents()[0].type, PointerInput::Type::Up);
    Input::setMouseButton(1, true);
    frame();
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButton(9));
}

TEST_F(InputFixture, ScreenSizeRejectsNonPositive) {
    EXPECT_EQ(Input::screenSize(), glm::vec2(1280, 720));
    Input::setScreenSize(1920, 1080);
    // One bad dimension rejects the whole call, so the valid height of 100 is not taken either.
    Input::setScreenSize(0, 100);
    EXPECT_EQ(Input::screenSize(), glm::vec2(1920, 1080));
}

} // namespace

#include "engine/input/SdlInputSource.h"

#include <SDL.h>

namespace {

// SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, so x and y
// here are not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputFixture, SdlFingersGetSmallIdsAndTheMouseIsFlipped) {
    SdlInputSource src;
    // Needed before any finger event, since the fractions are scaled by it: (0.1, 0.2) becomes x =
    // 0.1 * 1000 = 100 and y = (1 - 0.2) * 500 = 400.
    src.setWindowSize(1000, 500);
    src.handle(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.2f));
    src.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(100, 400)); // y up from the bottom
    src.handle(finger(SDL_FINGERUP, 9001, 0.1f, 0.2f));
    frame();
    // The new finger reuses id 0 but is listed second, because the list follows the order of going
    // down and finger 42 is still there.
    src.handle(finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f)); // takes the freed id 0
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = 0;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 30;
    // SDL counts y from the top, so 100 in a window 500 high is read back as 400.
    m.button.y = 100;
    src.handle(m);
    SDL_Event synthetic = m; // made from a touch: ignored, each finger is one pointer
    synthetic.type = SDL_MOUSEBUTTONUP;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // Were this release taken, button 0 would no longer read as held below.
    src.handle(synthetic);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the key must be recognised by it and not by the key
    // symbol.
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    src.handle(k);
    frame();
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 400));
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_EQ(Input::screenSize(), glm::vec2(1000, 500));
}

} // namespace
