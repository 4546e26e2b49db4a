#include "game/GameComponents.h"
#include "tests/support/ServicedScene.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/Health.h"
#include "game/weapons/MyButton.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// The sandbox's firing range with a gun from the templates at the firing line, driven the way
// the weapon manager drives a drawn gun: the fire button held, the aim point passed each frame.
struct FiringRange : ::testing::Test {
    sltest::ServicedScene scene;
    RaycastWeapon* gun = nullptr;
    glm::vec3 muzzle{60, 3.05f, 14};

    void SetUp() override {
        sl::EngineComponents::registerAll();
        GameComponents::registerAll();
        sl::LoadError err;
        ASSERT_TRUE(sl::LevelLoader::loadLevel(scene, "levels/sandbox.json", err)) << err.text();
        scene.tick(1.0f / 60);
    }
    void take(const char* prefab, glm::vec3 at = {60, 3.0f, 14}) {
        sl::LoadError err;
        sl::SceneObject* g = sl::LevelLoader::loadPrefab(scene, prefab, nullptr, err);
        ASSERT_NE(g, nullptr) << err.text();
        g->transform().setPosition(at);
        gun = g->getComponent<RaycastWeapon>();
        ASSERT_NE(gun, nullptr);
        muzzle = gun->muzzlePosition();
    }
    Health& health(const char* target) { return *scene.find(std::string("/FiringRange/") + target)->getComponent<Health>(); }
    glm::vec3 plate(const char* target) {
        return scene.find(std::string("/FiringRange/") + target + "/Pivot/Plate")->transform().position();
    }
    // Holds the trigger for `seconds` at `aim`, then lets the bullets finish their flight.
    bool markerShown = false;
    void fireAt(glm::vec3 aim, float seconds) {
        MyButton::Instance->buttonPressed = true;
        markerShown = false;
        for (int i = 0; i < int(seconds * 60); ++i) {
            scene.tick(1.0f / 60);
            gun->UpdateWeapon(1.0f / 60, aim);
            markerShown = markerShown || scene.find("/HUD/HitMarker")->activeSelf();
        }
        MyButton::Instance->buttonPressed = false;
        for (int i = 0; i < 60; ++i) {
            scene.tick(1.0f / 60);
            gun->UpdateWeapon(1.0f / 60, aim);
            markerShown = markerShown || scene.find("/HUD/HitMarker")->activeSelf();
        }
    }
};

TEST_F(FiringRange, TheFourGunsAreReadyToFire) {
    struct Case {
        const char* prefab;
        int ammo;
    };
    for (Case c : {Case{"prefabs/rifle.json", 0}, Case{"prefabs/smg.json", 1}, Case{"prefabs/pistol.json", 2},
                   Case{"prefabs/sniper.json", 3}}) {
        SCOPED_TRACE(c.prefab);
        take(c.prefab);
        EXPECT_EQ(gun->Ammotype, c.ammo);
        EXPECT_EQ(gun->ammoCount, gun->clipSize);
        EXPECT_GT(gun->fireRate, 0);
        EXPECT_EQ(gun->Hiteffect.size(), 5u);
        EXPECT_TRUE(gun->recoil);
        EXPECT_TRUE(gun->HitMarker); // handed over by the player's weapon manager
        EXPECT_EQ(c.ammo == 3, gun->bulletDrop > 0);
        scene.destroy(gun->object());
    }
}

TEST_F(FiringRange, TheRifleBringsATargetDownThroughTheTriggerVolume) {
    take("prefabs/rifle.json");
    Health& t = health("Target1"); // the trigger volume stands in front of it
    fireAt(plate("Target1"), 0.1f);
    EXPECT_EQ(t.currentHealth, 75);
    EXPECT_TRUE(markerShown);
    EXPECT_FALSE(scene.find("/HUD/HitMarker")->activeSelf()); // and hid it again
    fireAt(plate("Target1"), 0.45f); // three more
    EXPECT_LE(t.currentHealth, 0);
    EXPECT_EQ(health("Target0").currentHealth, 100);
}

TEST_F(FiringRange, TheWallStopsBullets) {
    take("prefabs/rifle.json");
    const glm::vec3 wall = scene.find("/FiringRange/Wall")->transform().position();
    fireAt(wall, 0.1f);
    const auto* impact = scene.find("/Rifle/Impacts/Default")->getComponent<sl::ParticleSystem>();
    EXPECT_NEAR(impact->transform().position().z, wall.z - 0.3f, 0.05f); // on the wall's face
    EXPECT_FALSE(markerShown);
    }

TEST_F(FiringRange, TheSniperNeedsHoldoverDownTheLane) {
    take("prefabs/sniper.json", {76, 3.0f, 14}); // at the head of the lane
    Health& t = health("LaneTarget400");
    const glm::vec3 p = plate("LaneTarget400");
    // Aimed dead on, the bullet falls about 1.2 units over the 386 units and passes under.
    fireAt(p, 0.05f);
    EXPECT_EQ(t.currentHealth, 100);
    const float flight = (p.z - muzzle.z) / gun->bulletSpeed;
    const float drop = 0.5f * gun->bulletDrop * flight * flight;
    EXPECT_GT(drop, 1.0f);
    scene.time().setTimeScale(1);
    for (int i = 0; i < 60; ++i) scene.tick(1.0f / 60); // the next shot is ready
    fireAt(p + glm::vec3(0, drop, 0), 0.05f);
    EXPECT_EQ(t.currentHealth, 100 - gun->damage);
}

} // namespace

namespace {

TEST_F(FiringRange, ThePlayerStartsWithTwoGunsAndReserves) {
    for (int i = 0; i < 150; ++i) scene.tick(1.0f / 60);
    ActiveWeapon* w = ActiveWeapon::Instance;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetWeapon(0), nullptr);
    ASSERT_NE(w->GetWeapon(2), nullptr);
    EXPECT_EQ(w->GetWeapon(0)->WeaponName, "AK");
    EXPECT_EQ(w->GetWeapon(2)->WeaponName, "Sniper");
    EXPECT_EQ(w->activeWeaponIndex, 2); // the second one is drawn, the first on the back
    EXPECT_TRUE(w->GetWeapon(2)->Active);
    EXPECT_FALSE(w->GetWeapon(0)->Active);
    auto text = [&](const char* path) { return scene.find(path)->getComponent<sl::Text>()->text; };
    EXPECT_EQ(text("/HUD/WeaponSlots/Slot1/Ammo1"), "30");
    EXPECT_EQ(text("/HUD/WeaponSlots/Slot1/Total1"), "90");
    EXPECT_EQ(text("/HUD/WeaponSlots/Slot2/Ammo3"), "5");
    EXPECT_EQ(text("/HUD/WeaponSlots/Slot2/Total2"), "15");
    EXPECT_EQ(scene.find("/HUD/WeaponSlots/Slot1/Picture")->getComponent<sl::Image>()->sprite, "gun_rifle");
}

} // namespace
