/*
 * Checks how canvas scale, rectangles and the draw list are computed from anchors, pivots, sizes
 * and groups. The results are read straight after the fields are changed, without running a frame,
 * so these values have to be up to date on each call. Layout is checked in canvas units and in
 * screen pixels, which differ by the canvas's scale factor.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace sl;
using namespace uitest;

namespace {

TEST_F(UiFixture, CanvasScalesWithTheScreen) {
    struct Row {
        int w, h;
        float match, scale;
    };
    // The scale blends width / 1280 and height / 720: a match of 0 takes the width ratio, 1 takes
    // the height ratio, and 0.5 gives the square root of their product, so 2560x720 yields sqrt(2
    // * 1).
    const Row rows[] = {
        {1280, 720, 0.5f, 1.0f},   {2560, 1440, 0.5f, 2.0f}, {640, 360, 0.5f, 0.5f},
        {2560, 720, 0.5f, 1.41421356f}, // wide screen: the geometric middle of 2 and 1
        {2560, 720, 0.0f, 2.0f},   {2560, 720, 1.0f, 1.0f},
    };
    for (const Row& r : rows) {
        Input::setScreenSize(r.w, r.h);
        canvas->matchWidthOrHeight = r.match;
        EXPECT_NEAR(canvas->scaleFactor(), r.scale, 1e-5) << r.w << "x" << r.h << " match " << r.match;
        EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), float(r.w), 1e-3);
    }
}

TEST_F(UiFixture, RectLayoutFromAnchorsPivotPositionAndSize) {
    Input::setScreenSize(2560, 1440); // scale 2: canvas 1280x720
    // Stretched panel with 10-unit margins.
    RectTransform& panel = element("Panel", {0, 0, 0, 0});
    panel.anchorMin = glm::vec2(0);
    panel.anchorMax = glm::vec2(1);
    panel.anchoredPosition = glm::vec2(0);
    // With stretched anchors sizeDelta is added to the anchor span: 1280 - 20 = 1260 and 720 - 20
    // = 700. The centred pivot splits the difference into 10 on each side.
    panel.sizeDelta = glm::vec2(-20);
    panel.pivot = glm::vec2(0.5f);
    EXPECT_EQ(panel.canvasRect(), glm::vec4(10, 10, 1260, 700));
    EXPECT_EQ(panel.screenRect(), glm::vec4(20, 20, 2520, 1400));
    // Top-right pinned child, pivot at its top-right corner.
    RectTransform& child = element("Child", {0, 0, 100, 50}, &panel.object());
    child.anchorMin = child.anchorMax = glm::vec2(1, 1);
    child.pivot = glm::vec2(1, 1);
    // The panel's top-right corner is at (10 + 1260, 10 + 700) = (1270, 710), so the child's pivot
    // lands at (1265, 705).
    child.anchoredPosition = glm::vec2(-5, -5);
    EXPECT_EQ(child.canvasRect(), glm::vec4(1270 - 5 - 100, 710 - 5 - 50, 100, 50));
    // Pivot in screen pixels, and moving it to a screen point changes anchoredPosition.
    EXPECT_EQ(child.position(), glm::vec3(2 * 1265, 2 * 705, 0));
    // At scale 2 this is canvas point (300, 200). The shift from (1265, 705) is added to the old
    // anchoredPosition, and the anchors stay put.
    child.setPosition(glm::vec3(600, 400, 0));
    EXPECT_EQ(child.position(), glm::vec3(600, 400, 0));
    EXPECT_EQ(child.anchoredPosition, glm::vec2(-5 + (300 - 1265), -5 + (200 - 705)));
    // Size with stretched anchors goes through sizeDelta.
    panel.setSize(glm::vec2(600, 300));
    EXPECT_EQ(panel.size(), glm::vec2(600, 300));
    // The object's scale scales the rectangle and its children about the pivot.
    panel.transform().setLocalScale(glm::vec3(0.5f, 0.5f, 1));
    // The pivot stays at the canvas centre (640, 360) while 600x300 shrinks to 300x150, so the
    // corner is half of that size away from it.
    EXPECT_EQ(panel.canvasRect(), glm::vec4(640 - 150, 360 - 75, 300, 150));
}

TEST_F(UiFixture, DrawListOrderAlphaAndHiddenTrees) {
    RectTransform& a = element("A", {0, 0, 100, 100});
    element("B", {50, 50, 100, 100});
    RectTransform& label = element("Label", {0, 0, 10, 10}, &a.object(), false);
    label.object().addComponent<Text>().text = "hi";
    auto& g1 = a.object().addComponent<CanvasGroup>();
    g1.alpha = 0.5f;
    auto& g2 = label.object().addComponent<CanvasGroup>();
    g2.alpha = 0.5f;
    a.object().getComponent<Image>()->color.rgba = glm::vec4(1, 0, 0, 0.8f);

    auto names = [&] {
        std::vector<std::string> out;
        for (const UiDrawItem& d : ui().buildDrawList()) out.push_back(d.source->object().name);
        return out;
    };
    // Label was created after B but is drawn before it: a child follows its parent, ahead of the
    // parent's next sibling.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Label", "B"}));
    const auto& list = ui().buildDrawList();
    EXPECT_NEAR(list[0].color.w, 0.4f, 1e-6);  // 0.8 * 0.5
    EXPECT_NEAR(list[1].color.w, 0.25f, 1e-6); // 1 * 0.5 * 0.5
    EXPECT_EQ(list[1].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(list[1].text, "hi");

    // Label is still active itself but disappears along with its parent.
    a.object().setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    canvas->setEnabled(false);
    EXPECT_TRUE(names().empty());
}

} // namespace
