#include "UiFixture.h"

#include "engine/scene/Log.h"
#include "engine/input/InputActions.h"
#include "engine/ui/ActionButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace sl;
using namespace uitest;

namespace {

TEST_F(UiFixture, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    RectTransform& rt = element("Slider", {100, 100, 200, 20});
    Slider& s = rt.object().addComponent<Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    s.setValue(4);
    s.setValue(4);       // unchanged: no event
    s.setValue(25);      // clamped to 10
    s.setValue(30);      // still 10: no event
    // The silent set leaves 2 behind, a value that differs from the last event's 10, so the check
    // below can tell that the NaN left it untouched. NaN compares unequal to every number, so a
    // plain "has it changed" test would not stop it.
    s.setValueWithoutNotify(2);
    s.setValue(std::numeric_limits<float>::quiet_NaN()); // rejected
    EXPECT_EQ(s.value(), 2.0f);
    s.wholeNumbers = true;
    // Rounding comes before the comparison with the old value: 2 becomes 7 and raises an event,
    // then 7.2 also rounds to 7 and raises none.
    s.setValue(6.6f); // rounds to 7: a change
    s.setValue(7.2f); // rounds to 7: no change
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 7}));
}

TEST_F(UiFixture, SliderFollowsThePointerAndMovesFillAndHandle) {
    RectTransform& rt = element("Slider", {100, 100, 200, 20});
    Slider& s = rt.object().addComponent<Slider>();
    // Fill and handle start with their anchors at 0, so the 1.0 read from them later must have
    // been written by the slider.
    RectTransform& fill = element("Fill", {0, 0, 0, 0}, &rt.object());
    RectTransform& handle = element("Handle", {0, 0, 10, 10}, &rt.object());
    s.fillRect = &fill;
    s.handleRect = &handle;
    s.minValue = 1;
    s.maxValue = 3;
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    Input::pointerDown(0, {150, 110}); // a quarter of the track
    frame();
    // The track spans x 100 to 300, so the press is at (150 - 100) / 200 = 0.25 and the value is 1
    // + 0.25 * (3 - 1) = 1.5.
    EXPECT_FLOAT_EQ(s.value(), 1.5f);
    // x = 400 lies outside the slider's rectangle, yet the pressed slider keeps following the
    // pointer; the fraction 1.5 is held to 1, which gives maxValue.
    Input::pointerMove(0, {400, 110}); // beyond the end
    frame();
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_EQ(fill.anchorMax.x, 1.0f);
    EXPECT_EQ(handle.anchorMin.x, 1.0f);
    Input::pointerUp(0, {400, 110});
    frame();
    s.interactable = false;
    // A tap at the left end would set the value to 1 if it were accepted, so the unchanged 3 shows
    // that it was ignored.
    tap({100, 110});
    EXPECT_FLOAT_EQ(s.value(), 3.0f);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 3.0f}));
}

TEST_F(UiFixture, DropdownValueOptionsCaptionAndList) {
    RectTransform& rt = element("Quality", {100, 400, 200, 40});
    Dropdown& d = rt.object().addComponent<Dropdown>();
    RectTransform& cap = element("Caption", {100, 400, 200, 40}, &rt.object(), false);
    Text& caption = cap.object().addComponent<Text>();
    d.captionText = &caption;
    std::vector<int> seen;
    d.onValueChanged.addListener([&](int v) { seen.push_back(v); });

    d.addOptions(std::vector<std::string>{"Low", "Medium", "High"});
    // The value is still 0, so the refresh puts the first option's text into the caption.
    d.refreshShownValue();
    EXPECT_EQ(caption.text, "Low");
    d.setValue(2);
    d.setValue(2);  // unchanged
    d.setValue(9);  // clamped to 2: unchanged
    d.setValue(-3); // clamped to 0
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    // Skipping the event does not skip the caption. The later list of events therefore goes from 0
    // straight to 2, with no 1 between them.
    d.setValueWithoutNotify(1);
    EXPECT_EQ(caption.text, "Medium");

    // Open the list with a click and choose "High" (the third row below the control).
    tap({150, 420});
    ASSERT_TRUE(d.isExpanded());
    // Rows are 40 high and hang from the control's bottom edge at y = 400. The third row covers
    // 280 to 320, and 400 - 80 - 20 = 300 is its middle.
    tap({150, 400 - 40 * 2 - 20});
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(caption.text, "High");
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2}));
    // A click beside an open list closes it without a change.
    tap({150, 420});
    ASSERT_TRUE(d.isExpanded());
    tap({900, 100});
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(seen.size(), 3u);

    // Clearing resets the value to 0 without an event; options keep their images.
    d.clearOptions();
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(caption.text, "");
    d.addOptions(std::vector<Dropdown::OptionData>{{"NoScope", ""}, {"Red dot", "scope_red"}});
    // Two rather than five: the three earlier options were gone before these were added.
    EXPECT_EQ(d.optionCount(), 2);
    EXPECT_EQ(d.option(1).image, "scope_red");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsMark) {
    RectTransform& rt = element("Toggle", {0, 0, 50, 50});
    Toggle& t = rt.object().addComponent<Toggle>();
    // getComponent returns a pointer and [0] dereferences it, which works because element() adds
    // an Image by default.
    Image& mark = element("Mark", {0, 0, 50, 50}, &rt.object()).object().getComponent<Image>()[0];
    // The mark covers the whole toggle and is drawn above it, so as a raycast target it would take
    // the press meant for the toggle.
    mark.raycastTarget = false;
    t.graphic = &mark;
    std::vector<bool> seen;
    t.onValueChanged.addListener([&](bool v) { seen.push_back(v); });
    tap({10, 10});
    // The first tap switches it off, so a new toggle starts on. The mark's enabled state follows
    // the value.
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(mark.enabled());
    t.setIsOn(false); // no change
    tap({10, 10});
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

struct JoystickFixture : UiFixture {
    // Base 200x200 centred at (200, 200); knob inside it.
    void SetUp() override {
        // The base SetUp has to run first, since element() parents to the canvas object created
        // there.
        UiFixture::SetUp();
        RectTransform& base = element("Base", {100, 100, 200, 200});
        RectTransform& knob = element("Knob", {0, 0, 60, 60}, &base.object());
        // With anchors and pivot all at one half, an anchoredPosition of zero is the centre of the
        // base, and any other value is the knob's offset from it.
        knob.anchorMin = knob.anchorMax = knob.pivot = glm::vec2(0.5f);
        knob.anchoredPosition = glm::vec2(0);
        stick = &base.object().addComponent<Joystick>();
        stick->background = &base;
        stick->handle = &knob;
        handle = &knob;
    }
    Joystick* stick = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(JoystickFixture, AxesFromTheFingersOffset) {
    struct Row {
        const char* what;
        float deadZone, handleRange;
        glm::vec2 finger;
        glm::vec2 axes;
    };
    // Each component of a unit vector at 45 degrees, about 0.7071.
    const float d = std::sqrt(0.5f);
    // The axes are the finger's offset from (200, 200) divided by 100 * handleRange, with the
    // length held to 1. Finger (240, 150) gives (40, -50) / 100 = (0.4, -0.5); with a range of
    // 0.5, (25, -25) / 50 = (0.5, -0.5). Finger (215, 200) gives 0.15, which is below the dead
    // zone of 0.2 and so reads as zero.
    const Row rows[] = {
        {"centre", 0, 1, {200, 200}, {0, 0}},
        {"half right", 0, 1, {250, 200}, {0.5f, 0}},
        {"edge up", 0, 1, {200, 300}, {0, 1}},
        {"beyond the edge, clamped to the circle", 0, 1, {500, 200}, {1, 0}},
        {"beyond the diagonal", 0, 1, {400, 400}, {d, d}},
        {"inside the dead zone", 0.2f, 1, {215, 200}, {0, 0}},
        {"outside the dead zone, not rescaled", 0.2f, 1, {240, 150}, {0.4f, -0.5f}},
        {"half the handle range doubles the axes", 0, 0.5f, {225, 175}, {0.5f, -0.5f}},
    };
    for (const Row& r : rows) {
        stick->deadZone = r.deadZone;
        stick->handleRange = r.handleRange;
        // Pressing at the centre gets hold of the stick with no offset, so the axes checked below
        // come from the move, even when the finger ends outside the base.
        Input::pointerDown(0, glm::vec2(200, 200));
        frame();
        Input::pointerMove(0, r.finger);
        frame();
        EXPECT_NEAR(stick->Horizontal(), r.axes.x, 1e-5) << r.what;
        EXPECT_NEAR(stick->Vertical(), r.axes.y, 1e-5) << r.what;
        // The knob stays under the finger within the range.
        EXPECT_NEAR(handle->anchoredPosition.x, r.axes.x * 100 * r.handleRange, 1e-3) << r.what;
        Input::pointerUp(0, r.finger);
        frame();
        EXPECT_EQ(stick->Direction(), glm::vec2(0)) << r.what << ": release";
        EXPECT_EQ(handle->anchoredPosition, glm::vec2(0)) << r.what << ": release";
    }
}

TEST_F(JoystickFixture, OneFingerDrivesTheStick) {
    Input::pointerDown(0, {250, 200});
    frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5); // the press alone sets the axes
    // If this finger took over, the vertical axis would read 0.9. Its release must not reset the
    // stick either, as finger 0 is still down.
    Input::pointerDown(1, {200, 290}); // a second finger on the stick is ignored
    frame();
    Input::pointerUp(1, {200, 290});
    frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5);
    EXPECT_TRUE(stick->pressed());
    stick->setEnabled(false); // disabling releases
    // Finger 0 was never lifted and no frame has run since, so disabling must clear the axes at
    // once.
    EXPECT_EQ(stick->Direction(), glm::vec2(0));
}

} // namespace

namespace {

// A key bound to an action presses the control that names it, as a finger on its centre would;
// a hidden control ignores the key, and switching the action off lets go of a held control.
TEST_F(UiFixture, ActionButtonPressesItsControlForAsLongAsTheKeyIsHeld) {
    scene.sl::Scene::runtime().provide(std::make_unique<sl::InputActions>());
    RectTransform& rt = element("Crouch", {100, 100, 50, 50});
    rt.object().addComponent<Recorder>();
    rt.object().addComponent<sl::ActionButton>().action = "Crouch";
    Input::setKey(Key::LeftControl, true);
    frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Crouch:down"}));
    EXPECT_EQ(rt.object().getComponent<Recorder>()->last.position, glm::vec2(125, 125));
    frame(); // held: nothing more
    Input::setKey(Key::LeftControl, false);
    frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Crouch:down", "Crouch:up", "Crouch:click"}));
    gEvents.clear();
    Input::setKey(Key::LeftControl, true);
    frame();
    // Switching the action off alone lets go of the control.
    rt.object().getComponent<sl::ActionButton>()->setEnabled(false);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Crouch:down", "Crouch:up"}));
    rt.object().getComponent<sl::ActionButton>()->setEnabled(true);
    Input::setKey(Key::LeftControl, false);
    frame();
    // A hidden control ignores its key, as it would a finger.
    rt.object().setActive(false);
    Input::setKey(Key::LeftControl, true);
    frame();
    EXPECT_EQ(gEvents.size(), 2u);
}

TEST_F(UiFixture, JoystickReadsTheMoveKeysUntilAFingerTakesIt) {
    scene.sl::Scene::runtime().provide(std::make_unique<sl::InputActions>());
    RectTransform& rt = element("Stick", {0, 0, 200, 200});
    Joystick& j = rt.object().addComponent<Joystick>();
    Input::setKey(Key::A, true);
    frame();
    EXPECT_EQ(j.Direction(), glm::vec2(-1, 0));
    Input::pointerDown(0, {150, 100}); // the finger wins: half right
    frame();
    EXPECT_NEAR(j.Horizontal(), 0.5f, 1e-4f);
    Input::pointerUp(0, {150, 100});
    frame();
    j.keyboardAxes = false;
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));
}

} // namespace

namespace {

// Arrow keys walk the focus between the controls a tap could reach; Return presses the focused
// one; a panel on top keeps the focus on its own controls; the mouse hides the frame.
TEST_F(UiFixture, ArrowKeysMoveTheFocusAndReturnPressesTheFocusedControl) {
    sl::UISystem::setKeyboardNavigation(true);
    int clicks[3] = {0, 0, 0};
    sl::Button* buttons[3];
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt = element("B" + std::to_string(i), {100, 500.0f - 100.0f * float(i), 200, 60});
        buttons[i] = &rt.object().addComponent<sl::Button>();
        buttons[i]->onClick.addListener([&clicks, i] { ++clicks[i]; });
    }
    auto press = [&](Key k) {
        Input::setKey(k, true);
        frame();
        Input::setKey(k, false);
        frame();
    };
    press(Key::DownArrow); // the first focus: the top control
    EXPECT_EQ(ui().focused(), &buttons[0]->object());
    press(Key::DownArrow);
    press(Key::DownArrow);
    EXPECT_EQ(ui().focused(), &buttons[2]->object());
    press(Key::DownArrow); // nothing further down: stays
    EXPECT_EQ(ui().focused(), &buttons[2]->object());
    press(Key::Return);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[0] + clicks[1], 0);
    EXPECT_FALSE(ui().buildDrawList().empty());

    // A modal panel over everything: only its own button can take the focus.
    RectTransform& panel = element("Panel", {0, 0, 1280, 720});
    RectTransform& ok = element("Ok", {500, 300, 200, 60}, &panel.object());
    ok.object().addComponent<sl::Button>();
    const std::size_t covered = ui().buildDrawList().size(); // no frame on the covered control
    press(Key::UpArrow);
    EXPECT_EQ(ui().focused(), &ok.object());
    EXPECT_EQ(ui().buildDrawList().size(), covered + 4);
    Input::pointerMove(-1, {10, 10});
    frame();
    EXPECT_EQ(ui().focused(), nullptr);
    sl::UISystem::setKeyboardNavigation(false);
}

} // namespace
