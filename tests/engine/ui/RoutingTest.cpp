#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

using namespace sl;
using namespace uitest;

namespace {

struct Routing : UiFixture {
    Recorder& recorder(RectTransform& rt) { return rt.object().addComponent<Recorder>(); }
};

TEST_F(Routing, TopmostAcceptingElementTakesThePress) {
    // Back and Front overlap on 100..200; Front is the later sibling.
    recorder(element("Back", {0, 0, 200, 200}));
    recorder(element("Front", {100, 100, 200, 200}));
    // A child draws above its parent.
    RectTransform& parent = element("Parent", {400, 0, 200, 200});
    recorder(parent);
    recorder(element("Child", {50, 50, 50, 50}, &parent.object())); // at 450..500 on the canvas
    // A label that is not a raycast target passes presses to its button below.
    RectTransform& btn = element("Btn", {700, 0, 200, 100});
    recorder(btn);
    element("BtnLabel", {0, 0, 200, 100}, &btn.object(), false).object().addComponent<Text>().text = "Go";
    // A faded control (alpha 0) still takes its touches; a group that does not block passes them.
    RectTransform& faded = element("Faded", {0, 300, 100, 100});
    recorder(faded);
    faded.object().addComponent<CanvasGroup>().alpha = 0.0f;
    recorder(element("Under", {200, 300, 100, 100}));
    RectTransform& ghost = element("Ghost", {200, 300, 100, 100});
    recorder(ghost);
    ghost.object().addComponent<CanvasGroup>().blocksRaycasts = false;
    // A plain panel without a behaviour eats the press; an inactive element is not there.
    recorder(element("Covered", {400, 300, 100, 100}));
    element("Panel", {400, 300, 100, 100});
    recorder(element("Hidden", {600, 300, 100, 100})).object().setActive(false);
    // A second canvas with a higher sorting order is above the first.
    SceneObject& top = scene.createObject("TopCanvas");
    top.addComponent<Canvas>().sortingOrder = 1;
    recorder(element("OnTop", {1000, 500, 100, 100}, &top));
    recorder(element("BelowTop", {1000, 500, 100, 100}));

    struct Row {
        glm::vec2 at;
        const char* expect; // "" = nobody
    };
    const Row rows[] = {
        {{50, 50}, "Back"},       {{150, 150}, "Front"},  {{250, 250}, "Front"}, {{420, 20}, "Parent"},
        {{460, 60}, "Child"},     {{800, 50}, "Btn"},     {{50, 350}, "Faded"},  {{250, 350}, "Under"},
        {{450, 350}, ""},         {{650, 350}, ""},       {{1050, 550}, "OnTop"}, {{1200, 700}, ""},
        {{100, 100}, "Front"}, // the bottom-left edge is inside
        {{300, 300}, ""},      // the top-right edge is outside
    };
    for (const Row& r : rows) {
        SceneObject* got = ui().receiverAt(r.at);
        EXPECT_EQ(got ? got->name : std::string(), r.expect) << r.at.x << "," << r.at.y;
    }
    // And through real input: the event reaches only the receiver.
    gEvents.clear();
    tap({150, 150});
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
}

TEST_F(Routing, NonInteractableButtonEatsThePressWithoutClicking) {
    Recorder& below = recorder(element("Below", {0, 0, 200, 200}));
    (void)below;
    RectTransform& b = element("Button", {0, 0, 200, 200});
    Button& button = b.object().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gEvents.empty()); // nothing reached the element below
    // A non-interactable group above makes it non-interactable too.
    button.interactable = true;
    canvasObj->addComponent<CanvasGroup>().interactable = false;
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, DragSequenceAndClickOnlyOnTheSameElement) {
    Recorder& rec = recorder(element("Pad", {0, 0, 300, 300}));
    recorder(element("Other", {400, 0, 100, 100}));
    Input::pointerDown(0, {100, 100});
    frame();
    Input::pointerMove(0, {102, 100}); // under the drag threshold
    frame();
    Input::pointerMove(0, {130, 120});
    frame();
    EXPECT_EQ(rec.last.delta, glm::vec2(28, 20));
    EXPECT_EQ(rec.last.pressPosition, glm::vec2(100, 100));
    Input::pointerMove(0, {450, 50}); // off the element: the drag stays with the pressed one
    frame();
    Input::pointerUp(0, {450, 50});
    frame();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up", "Pad:end"}));
}

TEST_F(Routing, EachPointerIsRoutedOnItsOwn) {
    Recorder& left = recorder(element("Left", {0, 0, 200, 200}));
    Recorder& right = recorder(element("Right", {1000, 0, 200, 200}));
    Input::pointerDown(0, {50, 50});
    Input::pointerDown(1, {1050, 50});
    Input::pointerDown(-1, {60, 60}); // the mouse too
    frame();
    EXPECT_EQ(ui().pressedObject(0), &left.object());
    EXPECT_EQ(ui().pressedObject(1), &right.object());
    EXPECT_EQ(ui().pressedObject(-1), &left.object());
    Input::pointerUp(1, {1050, 50});
    frame();
    EXPECT_EQ(right.last.pointerId, 1);
    EXPECT_EQ(ui().pressedObject(1), nullptr);
    EXPECT_EQ(ui().pressedObject(0), &left.object());
    Input::pointerUp(0, {50, 50});
    frame();
    EXPECT_EQ(left.last.pointerId, 0);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Left:down", "Right:down", "Left:down", "Right:up", "Right:click",
                                                 "Left:up", "Left:click"}));
}

class Pedal : public Component {
    SL_COMPONENT(Pedal)
public:
    float amount = -1;
    void describe(Describer& d) override { d.op("set", [this](float v) { amount = v; }); }
};

TEST_F(Routing, EventTriggerBindsPressAndReleaseToOperations) {
    RectTransform& rt = element("Gas", {0, 0, 100, 100});
    auto& trig = rt.object().addComponent<EventTrigger>();
    Pedal& pedal = scene.createObject("Car").addComponent<Pedal>();
    trig.pointerDown.bindings.push_back({HandleBase(&pedal), "set", Value(1.0f), false});
    trig.pointerUp.bindings.push_back({HandleBase(&pedal), "set", Value(0.0f), false});
    Input::pointerDown(2, {50, 50});
    frame();
    EXPECT_EQ(pedal.amount, 1.0f);
    Input::pointerUp(2, {500, 500}); // released elsewhere: still the release of this press
    frame();
    EXPECT_EQ(pedal.amount, 0.0f);
}

} // namespace
