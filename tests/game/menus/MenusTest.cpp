/*
 * Checks the main menu: which level buttons can be pressed, how the loading bar follows a load,
 * and how a swipe turns the character. Each test builds its own objects in a fresh scene and moves
 * input and scene on together through frames(). Values read at the start, such as the unlock
 * count, must be stored before the objects are made.
 */
#include "game/menus/LevelManager.h"
#include "tests/support/ServicedScene.h"
#include "game/menus/MainMenuCharacter.h"
#include "game/menus/MainMenuTouchField.h"

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct MenuFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        sl::Input::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sl::Input::beginFrame(1.0f / 60);
            scene.tick(1.0f / 60);
        }
    }
};

TEST_F(MenuFixture, LevelButtonsFollowTheUnlockCountWithinWhatExists) {
    struct Case {
        int unlocked, total, buttons, pressable;
    };
    // The number to expect is the smallest of unlocked, total and buttons: 11 unlocked of 10 gives
    // 10, 5 of 8 with four buttons gives 4, and a total of 0 gives none.
    for (Case c : {Case{3, 10, 10, 3}, Case{11, 10, 10, 10}, Case{5, 8, 4, 4}, Case{1, 0, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " of " + std::to_string(c.total));
        scene.prefs().setInt("levelsUnlocked", c.unlocked);
        sl::SceneObject& root = scene.createObject("Levels");
        scene.beginBatch();
        LevelManager& lm = root.addComponent<LevelManager>();
        lm.TotalLevel = c.total;
        std::vector<sl::Button*> made;
        for (int i = 0; i < c.buttons; ++i) {
            made.push_back(&scene.createObject("L" + std::to_string(i), &root.transform()).addComponent<sl::Button>());
            lm.buttons.push_back(made.back());
        }
        scene.endBatch();
        frames(2);
        int n = 0;
        for (int i = 0; i < c.buttons; ++i) {
            n += made[std::size_t(i)]->interactable;
            if (made[std::size_t(i)]->interactable) {
                // The count alone would accept the wrong buttons; this makes sure that the
                // pressable ones come first.
                EXPECT_LT(i, c.pressable);
            }
        }
        EXPECT_EQ(n, c.pressable);
        // Removed so that the next case starts with a manager of its own, which reads the new
        // unlock count.
        scene.destroy(root);
        frames(1);
    }
}

TEST_F(MenuFixture, TheLoadingBarReadsProgressOverNinetyPercent) {
    sl::SceneObject& root = scene.createObject("Levels");
    sl::SceneObject& panel = scene.createObject("LoadingPanel", &root.transform());
    panel.setActive(false);
    sl::Image& bar = scene.createObject("Fill", &panel.transform()).addComponent<sl::Image>();
    LevelManager& lm = root.addComponent<LevelManager>();
    lm.loadingbar = &bar;
    lm.LoadingPanel = &panel;
    lm.TotalLevel = 1;
    frames(1);
    lm.StartGame(); // nothing chosen: nothing happens
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(lm.loading(), nullptr);
    lm.SelectLevel("sandbox");
    lm.StartGame();
    EXPECT_TRUE(panel.activeSelf());
    ASSERT_NE(lm.loading(), nullptr);
    EXPECT_EQ(bar.fillAmount, 0.0f); // the first fill is set in the frame the load starts
    // The fill is progress / 0.9, so 0.45 gives 0.5 and 0.9 fills the bar. The last value is lower
    // than the one before, so the bar must also be able to go back.
    for (auto [progress, fill] : {std::pair{0.45f, 0.5f}, std::pair{0.9f, 1.0f}, std::pair{0.3f, 1.0f / 3}}) {
        lm.loading()->setProgress(progress);
        frames(1);
        EXPECT_NEAR(bar.fillAmount, fill, 1e-6f) << progress;
    }
}

TEST_F(MenuFixture, SwipesTurnTheMenuCharacter) {
    sl::SceneObject& field = scene.createObject("TouchField");
    MainMenuTouchField& touch = field.addComponent<MainMenuTouchField>();
    MainMenuCharacter& ch = scene.createObject("MenuCharacter").addComponent<MainMenuCharacter>();
    ch.touchField = &touch;
    frames(1);
    sl::PointerEvent down;
    down.pointerId = 0;
    down.position = {100, 100};
    // The finger is down for a frame before the field hears of the press, so the 40 px are
    // measured from the press position alone.
    sl::Input::pointerDown(0, {100, 100});
    frames(1);
    touch.onPointerDown(down);
    sl::Input::pointerMove(0, {140, 100});
    frames(1);
    EXPECT_EQ(touch.TouchDist, glm::vec2(40, 0));
    // r = 0 at rest: 40 px to the right turn by -4 degrees about the vertical
    const glm::quat want = sl::Transform::fromEuler({0, -4, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(ch.transform().rotation(), want)), 1.0f, 1e-6f);
    touch.onPointerUp(down);
    frames(1);
    EXPECT_EQ(touch.TouchDist, glm::vec2(0, 0));
}

} // namespace
