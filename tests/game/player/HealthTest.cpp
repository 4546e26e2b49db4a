/*
 * Follows health from a hit to the heal button. Plain Health cases check the order of its hooks,
 * the limits on its value and the hit boxes it puts on child bodies. The heal cases join a Health,
 * a HealthBar, a HealButton and a medikit count, then step 60 fps frames to pin down when the heal
 * lands. Health and the bar keep separate numbers, and the kit count is held both in the button
 * and in the inventory item, so the cases set and check both sides.
 */
#include "game/core/GameLayers.h"
#include "tests/support/ServicedScene.h"
#include "game/flow/CheckWin.h"
#include "game/inventory/InventoryItemControl.h"
#include "game/player/HealButton.h"
#include "game/player/HealthBar.h"
#include "game/weapons/Health.h"
#include "game/weapons/HitBox.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Records the order of the hooks.
class RecordingHealth : public Health {
    SL_COMPONENT(RecordingHealth)
public:
    std::vector<std::string> calls;
    void OnStart() override { calls.push_back("start"); }
    // The amount is cut to a whole number so that the recorded text stays simple to compare; the
    // direction is left out.
    void OnDamage(glm::vec3, float d) override { calls.push_back("damage " + std::to_string(int(d))); }
    void OnDeath(glm::vec3) override { calls.push_back("death"); }
};

struct HealthFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        GameLayers::install();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
};

// The frame after setting maxHealth lets the start hook run and fill currentHealth from it: 20 -
// 30 = -10. Nothing stops at zero, so the second hit goes to -15 and reports damage and death
// again. Healing 500 from there would give 485, which the cap cuts to 100.
TEST_F(HealthFixture, DamagePastZeroReportsDeathEveryTime) {
    auto& h = scene.createObject("p").addComponent<RecordingHealth>();
    h.maxHealth = 20;
    frames(1);
    h.TakeDamage(30, {0, 0, 1});
    EXPECT_EQ(h.currentHealth, -10);
    h.TakeDamage(5, {0, 0, 1});
    std::vector<std::string> want{"start", "damage 30", "death", "damage 5", "death"};
    EXPECT_EQ(h.calls, want);
    h.Heal(500);
    EXPECT_EQ(h.currentHealth, 100); // the cap is a fixed 100, not maxHealth
}

TEST_F(HealthFixture, EveryRigidBodyBecomesAHitBoxOnTheRightLayer) {
    for (bool ai : {true, false}) {
        SCOPED_TRACE(ai ? "enemy" : "player");
        sl::SceneObject& root = scene.createObject(ai ? "Enemy" : "Player");
        root.setLayer(GameLayers::Player);
        root.addComponent<sl::BoxCollider>();
        root.addComponent<sl::RigidBody>().isKinematic = true;
        sl::SceneObject& arm = scene.createObject("Arm", &root.transform());
        arm.addComponent<sl::BoxCollider>();
        arm.addComponent<sl::RigidBody>().isKinematic = true;
        sl::SceneObject& hidden = scene.createObject("Hidden", &root.transform());
        hidden.addComponent<sl::RigidBody>();
        hidden.setActive(false);
        // Ai decides the layer given to the parts, so it is set inside the same batch that adds
        // Health, before the frame that follows.
        scene.beginBatch();
        Health& h = root.addComponent<Health>();
        h.Ai = ai;
        scene.endBatch();
        frames(1);
        ASSERT_NE(root.getComponent<HitBox>(), nullptr);
        ASSERT_NE(arm.getComponent<HitBox>(), nullptr);
        EXPECT_EQ(arm.getComponent<HitBox>()->health.get(), &h);
        EXPECT_EQ(hidden.getComponent<HitBox>(), nullptr); // inactive parts are left alone
        EXPECT_EQ(root.layer(), GameLayers::Player);         // the root keeps its layer
        // The layer names differ by side: an enemy's parts go on "Hitbox", the player's on
        // "AiHitbox".
        EXPECT_EQ(sl::Layers::layerToName(arm.layer()), ai ? "Hitbox" : "AiHitbox");
        // a bullet on any part costs the weapon's damage
        RaycastWeapon& gun = scene.createObject("Gun").addComponent<RaycastWeapon>();
        gun.damage = 7;
        arm.getComponent<HitBox>()->OnRaycastHit(gun, {0, 0, 1});
        // The hit box passes the weapon's damage on to the root's Health: 100 - 7 = 93.
        EXPECT_EQ(h.currentHealth, 93);
    }
}

// Adds the heal button's whole wiring to the base fixture. The last frame in SetUp lets the
// components start before a case uses them, and the base SetUp runs first so that the layers exist
// before any object is made.
struct HealFixture : HealthFixture {
    Health* health = nullptr;
    HealthBar* bar = nullptr;
    HealButton* heal = nullptr;
    sl::Image* fill = nullptr;
    sl::Image* barImage = nullptr;
    sl::Text* count = nullptr;
    sl::Button* button = nullptr;
    CheckWin* win = nullptr;
    InventoryItemControl* kits = nullptr;

    void SetUp() override {
        HealthFixture::SetUp();
        health = &scene.createObject("Player").addComponent<Health>();
        win = &scene.createObject("Goal").addComponent<CheckWin>();
        sl::SceneObject& b = scene.createObject("HealthBar");
        barImage = &b.addComponent<sl::Image>();
        bar = &b.addComponent<HealthBar>();
        bar->healthBar = barImage;
        bar->pointsystem = win;
        sl::SceneObject& hb = scene.createObject("HealButton");
        button = &hb.addComponent<sl::Button>();
        fill = &scene.createObject("Fill", &hb.transform()).addComponent<sl::Image>();
        count = &scene.createObject("Count", &hb.transform()).addComponent<sl::Text>();
        kits = &scene.createObject("Medikits").addComponent<InventoryItemControl>();
        kits->Qty = 1;
        heal = &hb.addComponent<HealButton>();
        heal->uiFill = fill;
        heal->UItext = count;
        heal->bar = bar;
        heal->health = health;
        heal->healbutton = button;
        heal->medikitInventory = kits;
        heal->numberofkit = 1;
        count->text = "1";
        frames(1);
    }
};

TEST_F(HealFixture, BarTruncatesIntoTheDamageTotal) {
    bar->TakeDamage(12.7f);
    EXPECT_EQ(win->healthvalue, 12);
    EXPECT_NEAR(bar->healthAmount, 87.3f, 1e-4);
    EXPECT_NEAR(barImage->fillAmount, 0.873f, 1e-5);
    bar->TakeDamage(200);
    EXPECT_NEAR(bar->healthAmount, -112.7f, 1e-3); // no lower limit
    bar->Healing(500);
    EXPECT_EQ(bar->healthAmount, 100);
    // a level without a win check still moves the bar
    bar->pointsystem = nullptr;
    bar->TakeDamage(10);
    EXPECT_EQ(bar->healthAmount, 90);
}

// The fill at half second i is i / Duration, so 4 gives steps of 0.25. The full fill shows at 2 s,
// and the heal lands one tick later, at 2.5 s. A Duration of 0 still waits one tick, with the fill
// staying at 0.
TEST_F(HealFixture, HealTimingForFourTicksAndForNone) {
    struct Case {
        int duration;
        std::vector<float> fills; // fill at each half second from the press
    };
    for (const Case& c : {Case{4, {0, 0.25f, 0.5f, 0.75f, 1}}, Case{0, {0}}}) {
        SCOPED_TRACE(c.duration);
        // Both numbers start at 10 because the heal adds 80 to each separately; starting low keeps
        // the result, 90, clear of the cap.
        health->currentHealth = 10;
        bar->healthAmount = 10;
        heal->numberofkit = 1;
        kits->Qty = 1;
        heal->Duration = c.duration;
        heal->Heal();
        // The button is locked within the call itself, before a frame has run, so a second press
        // cannot start another heal meanwhile.
        EXPECT_FALSE(button->interactable);
        const int framesPerTick = 30; // 60 fps
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            EXPECT_NEAR(fill->fillAmount, c.fills[i], 1e-6) << "tick " << i;
            frames(framesPerTick);
        }
        // after D + 1 ticks of half a second the heal has landed
        EXPECT_EQ(health->currentHealth, 90);
        EXPECT_EQ(bar->healthAmount, 90);
        // Using a kit lowers the button's count, the inventory quantity and the shown text
        // together.
        EXPECT_EQ(heal->numberofkit, 0);
        EXPECT_EQ(kits->Qty, 0);
        EXPECT_EQ(count->text, "0");
        EXPECT_TRUE(button->interactable);
        EXPECT_EQ(fill->fillAmount, 0);
    }
}

// Duration 4 means five ticks of 30 frames, 150 in all. Checking at 149 and again at 150 pins the
// landing to one frame.
TEST_F(HealFixture, HealLandsExactlyAfterHalfASecondPerTickPlusOne) {
    heal->Duration = 4;
    health->currentHealth = 50;
    heal->Heal();
    frames(149); // 2.483 s
    EXPECT_EQ(health->currentHealth, 50);
    frames(1); // 2.5 s
    EXPECT_EQ(health->currentHealth, 100); // capped at 100, not 130
    EXPECT_EQ(bar->healthAmount, 100);
}

// Without a kit, Heal leaves the button usable and the count text as it was. In the second half a
// heal is stopped midway, which must cost neither a kit nor change the health.
TEST_F(HealFixture, NoMedikitAndStopRequest) {
    heal->numberofkit = 0;
    heal->stopHeal = true;
    heal->Heal();
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(heal->stopHeal); // a pending stop request is cleared
    frames(200);
    EXPECT_EQ(count->text, "1");
    EXPECT_EQ(health->currentHealth, 100);

    health->currentHealth = 40;
    heal->numberofkit = 2;
    heal->Duration = 4;
    heal->Heal();
    // Frame 40 lies between the first tick at 30 and the second at 60, so the stop request waits
    // until the second tick; the 30 frames after it reach frame 70.
    frames(40);
    heal->StopHeal();
    frames(30); // the next tick ends it
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(heal->stopHeal);
    EXPECT_EQ(fill->fillAmount, 0);
    // An uninterrupted heal would have landed at frame 150, so waiting this long shows that the
    // stopped one is really over.
    frames(200);
    EXPECT_EQ(health->currentHealth, 40);
    EXPECT_EQ(heal->numberofkit, 2);
}

} // namespace
