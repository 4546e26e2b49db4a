/*
 * Checks the screen on which a player moves, resizes and fades the touch controls, and the layout
 * it keeps in the preference store. build() makes the canvas, the sliders and two controls and
 * runs a frame, during which the stored layout is applied; a test that needs certain stored values
 * must write them before calling it. Keys are the control's name plus a suffix, such as JumpSize
 * or Firex. Pressing a control selects it, the sliders then drive it, and SaveData() writes the
 * result.
 */
#include "game/menus/UI_Customizer.h"
#include "tests/support/ServicedScene.h"
#include "game/menus/UI_Drag.h"

#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace game;

namespace {

// A 1280 x 720 canvas with a customiser panel holding two editable controls.
struct CustomiserFixture : ::testing::Test {
    sltest::ServicedScene scene;
    UI_Customizer* ui = nullptr;
    UI_Drag* jump = nullptr;
    UI_Drag* fire = nullptr;
    sl::Slider* size = nullptr;
    sl::Slider* transp = nullptr;
    sl::Text* sizeText = nullptr;
    sl::Text* transpText = nullptr;

    // Input is static and outlives a test, so it is reset here. The scene is left to build(),
    // which gives a test the chance to fill the store first.
    void SetUp() override {
        sl::Input::reset();
        sl::Input::setScreenSize(1280, 720);
    }
    // Anchors in opposite corners with no extra size make the rectangle fill its parent.
    sl::RectTransform& stretch(sl::SceneObject& o) {
        sl::RectTransform& r = o.addComponent<sl::RectTransform>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        return r;
    }
    // Both anchors are one point, so sizeDelta is the size itself and the position is an offset
    // from that point. Anchored at the bottom right of 1280 x 720, Jump at (-90, 390) has its
    // pivot at (1190, 390). The same values are kept as the defaults that ResetData() goes back
    // to.
    UI_Drag& control(sl::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 sz,
                     bool live) {
        sl::SceneObject& o = scene.createObject(name, &parent.transform());
        sl::RectTransform& r = o.addComponent<sl::RectTransform>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = pos;
        r.sizeDelta = sz;
        o.addComponent<sl::Image>();
        o.addComponent<sl::CanvasGroup>();
        UI_Drag& d = o.addComponent<UI_Drag>();
        d.isbutton = live;
        d.tr = &r;
        d.DefaultSize = sz;
        d.DefaultPos = pos;
        return d;
    }
    void build(bool live = false) {
        scene.beginBatch();
        sl::SceneObject& canvas = scene.createObject("HUD");
        canvas.addComponent<sl::Canvas>();
        stretch(canvas);
        sl::SceneObject& panel = scene.createObject("ControlOption", &canvas.transform());
        stretch(panel);
        size = &scene.createObject("Size", &panel.transform()).addComponent<sl::Slider>();
        size->minValue = 0.5f;
        size->maxValue = 2.0f;
        transp = &scene.createObject("Transparency", &panel.transform()).addComponent<sl::Slider>();
        sizeText = &scene.createObject("SizeText", &panel.transform()).addComponent<sl::Text>();
        transpText = &scene.createObject("TranspText", &panel.transform()).addComponent<sl::Text>();
        ui = &panel.addComponent<UI_Customizer>();
        ui->Size = size;
        ui->Transparency = transp;
        ui->SizeText = sizeText;
        ui->TranspText = transpText;
        jump = &control(panel, "Jump", {1, 0}, {-90, 390}, {100, 100}, live);
        fire = &control(panel, "Fire", {1, 0}, {-170, 200}, {170, 170}, live);
        scene.endBatch();
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Input is advanced before the scene, so that a tick sees the input of its own frame.
            sl::Input::beginFrame(1.0f / 60);
            scene.tick(1.0f / 60);
        }
    }
    void press(UI_Drag& d, glm::vec2 at) {
        sl::PointerEvent e;
        e.position = at;
        d.onPointerDown(e);
    }
};

TEST_F(CustomiserFixture, PercentLabelsCutTheFraction) {
    struct Case {
        float value;
        const char* text;
    };
    // The 0.629 case tells cutting from rounding, which would give 63%.
    for (Case c : {Case{0.5f, "50%"}, Case{1.25f, "125%"}, Case{0.629f, "62%"}, Case{1.0f, "100%"}, Case{0.0f, "0%"}})
        EXPECT_EQ(UI_Customizer::percent(c.value), c.text) << c.value;
    build();
    size->setValue(1.25f);
    transp->setValue(1.0f);
    frames(1);
    EXPECT_EQ(sizeText->text, "125%");
    EXPECT_EQ(transpText->text, "100%");
}

TEST_F(CustomiserFixture, AFreshInstallStoresTheDefaultsOnce) {
    EXPECT_FALSE(scene.prefs().hasKey("first_time"));
    build();
    EXPECT_EQ(scene.prefs().getInt("first_time"), 1);
    // Size is stored as a factor of the default size, so 1 stands for 100 x 100 here, while the
    // position is stored as the plain anchored offset.
    EXPECT_EQ(scene.prefs().getFloat("JumpSize"), 1.0f);
    EXPECT_EQ(scene.prefs().getFloat("Jumptransp"), 1.0f);
    EXPECT_EQ(scene.prefs().getFloat("Jumpx"), -90.0f);
    EXPECT_EQ(scene.prefs().getFloat("Jumpy"), 390.0f);
    EXPECT_EQ(jump->tr->sizeDelta, glm::vec2(100, 100));
}

TEST_F(CustomiserFixture, SelectingDraggingAndSavingStoreTheAnchoredLayout) {
    build();
    fire->tr->setSize({150, 150}); // 150 wide against a default of 100
    fire->DefaultSize = {100, 100};
    press(*fire, {1110, 200});
    EXPECT_EQ(ui->Selectbutton.get(), fire);
    // Selecting loads the sliders from the control: 150 / 100 = 1.5.
    EXPECT_FLOAT_EQ(size->value(), 1.5f);
    EXPECT_FLOAT_EQ(transp->value(), 1.0f);
    // from now on the sliders drive it
    transp->setValue(0.4f);
    frames(1);
    EXPECT_FLOAT_EQ(fire->object().getComponent<sl::CanvasGroup>()->alpha, 0.4f);
    sl::PointerEvent drag;
    drag.position = {300, 200};
    fire->onDrag(drag);
    // the pivot is at the screen point; the element is anchored at the bottom right corner
    EXPECT_NEAR(fire->tr->anchoredPosition.x, 300.0f - 1280.0f, 1e-3f);
    EXPECT_NEAR(fire->tr->anchoredPosition.y, 200.0f, 1e-3f);
    ui->SaveData();
    EXPECT_NEAR(scene.prefs().getFloat("Firex"), -980.0f, 1e-3f);
    EXPECT_NEAR(scene.prefs().getFloat("Firey"), 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scene.prefs().getFloat("FireSize"), 1.5f);
    EXPECT_FLOAT_EQ(scene.prefs().getFloat("Firetransp"), 0.4f);
    // reset shows the defaults but keeps the stored layout
    ui->Selectbutton = nullptr;
    ui->ResetData();
    EXPECT_EQ(fire->tr->anchoredPosition, glm::vec2(-170, 200));
    EXPECT_NEAR(scene.prefs().getFloat("Firex"), -980.0f, 1e-3f);
}

TEST_F(CustomiserFixture, LiveControlsIgnoreDragsAndPresses) {
    build(true);
    press(*jump, {1190, 390});
    sl::PointerEvent drag;
    drag.position = {300, 200};
    jump->onDrag(drag);
    EXPECT_EQ(ui->Selectbutton.get(), nullptr);
    EXPECT_EQ(jump->tr->anchoredPosition, glm::vec2(-90, 390));
}

TEST_F(CustomiserFixture, MissingKeysHideAControlUntilItIsSaved) {
    scene.prefs().setInt("first_time", 1); // defaults stored long ago, without this control
    build();
    // With first_time already set the defaults are not written again, and the absent values leave
    // both size and alpha at 0.
    EXPECT_EQ(jump->tr->sizeDelta, glm::vec2(0, 0));
    EXPECT_EQ(jump->object().getComponent<sl::CanvasGroup>()->alpha, 0.0f);
    ui->ResetData(); // a reset always brings every control back
    EXPECT_EQ(jump->tr->sizeDelta, glm::vec2(100, 100));
    EXPECT_EQ(jump->object().getComponent<sl::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(CustomiserFixture, DamagedLayoutsAreBroughtBackOnScreen) {
    // The process id in the name keeps test runs at the same time from sharing one file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("strikeline-layout-" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(file);
    scene.prefs().open(file);
    scene.prefs().setInt("first_time", 1);
    scene.prefs().setFloat("JumpSize", 40.0f);
    scene.prefs().setFloat("Jumptransp", -3.0f);
    scene.prefs().setFloat("Jumpx", -90.0f);
    scene.prefs().setFloat("Jumpy", 5000.0f);
    scene.prefs().setString("FireSize", "big");
    scene.prefs().setFloat("Firetransp", 7.0f);
    scene.prefs().setFloat("Firey", 200.0f);
    {
        // SQLite reads -9e999 as minus infinity, because it is beyond the range of a double. The
        // row is written as plain SQL over a second connection, which closes at the end of this
        // block before the store is opened again.
        sl::SqliteDatabase db;
        ASSERT_TRUE(db.open(file));
        ASSERT_TRUE(db.exec("INSERT OR REPLACE INTO prefs(key, value) VALUES('Firex', -9e999)"));
    }
    scene.prefs().open(file);
    // Cleared so that the count below covers just the messages from building the layout.
    sl::Log::clearRecent();
    build();
    // Numbers out of range are held to the nearest limit: 40 to kMaxSize, -3 to 0 and 7 to 1. The
    // size stored as text has no nearest limit and falls back to 1.
    EXPECT_FLOAT_EQ(jump->sizeScale(), UI_Drag::kMaxSize);
    EXPECT_FLOAT_EQ(jump->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(jump->tr->anchoredPosition.y, 720.0f); // held to the top edge
    EXPECT_FLOAT_EQ(fire->sizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(fire->alpha(), 1.0f);
    EXPECT_EQ(fire->tr->anchoredPosition, glm::vec2(-170, 200)); // not finite: the default place
    int lines = 0;
    // rfind() with position 0 tests whether the line starts with this text, and the bool adds 0 or
    // 1.
    for (const std::string& l : sl::Log::recent()) lines += l.rfind("HUD layout of ", 0) == 0;
    // Each control has three damaged values but is reported in a single line.
    EXPECT_EQ(lines, 2); // one each; the store is mended
    ui->ResetData();
    EXPECT_FLOAT_EQ(jump->alpha(), 1.0f);
    EXPECT_EQ(jump->tr->anchoredPosition, glm::vec2(-90, 390));
    // The store lets go of the file before it is deleted.
    scene.prefs().openInMemory();
    std::filesystem::remove(file);
}

} // namespace
