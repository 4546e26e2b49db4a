#include "WeaponFixture.h"
#include "tests/support/ServicedScene.h"

#include "game/GameComponents.h"
#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"

#include <string>

using namespace game;

namespace {

// Exact binary fractions: a 0.25 s kick is four 1/16 s frames with nothing left over.
constexpr float kDt = 0.0625f;

TEST_F(WeaponFixture, RecoilFollowsThePatternAndWraps) {
    makeGun(false, [](RaycastWeapon&) {});
    recoil->recoilpattern = {{0, 10}, {2, 10}, {-2, 12}};
    recoil->duration = 0.25f;
    recoil->fps = true;
    sl::PanTilt& pov = scene.createObject("FpsCam").addComponent<sl::PanTilt>();
    recoil->pov = &pov;
    struct Kick {
        float tilt, pan;
    };
    // A positive vertical entry raises the view (a negative tilt looks up).
    for (Kick k : {Kick{-1, 0}, Kick{-1, -0.2f}, Kick{-1.2f, 0.2f}, Kick{-1, 0}}) {
        const float tilt0 = pov.tiltValue, pan0 = pov.panValue;
        recoil->GenerateRecoil("AK");
        for (int i = 0; i < 6; ++i) scene.tick(kDt);
        EXPECT_NEAR(pov.tiltValue - tilt0, k.tilt, 1e-4);
        EXPECT_NEAR(pov.panValue - pan0, k.pan, 1e-4);
    }

    // Third person: the orbit height drops by vertical/1000 over the kick.
    sl::OrbitCamera& orbit = scene.createObject("TpsCam").addComponent<sl::OrbitCamera>();
    recoil->playerCamera = &orbit;
    recoil->fps = false;
    const float y0 = orbit.yAxisValue;
    recoil->GenerateRecoil("AK"); // entry 1: (2, 10)
    for (int i = 0; i < 2; ++i) scene.tick(kDt);
    // A second shot halfway replaces the first kick: entry 2 (-2, 12) runs in full.
    recoil->GenerateRecoil("AK");
    for (int i = 0; i < 6; ++i) scene.tick(kDt);
    EXPECT_NEAR(orbit.yAxisValue - y0, -0.005f - 0.012f, 1e-5);
}

TEST_F(WeaponFixture, EveryPlayerShotKicksAndPlaysTheRigRecoilWithoutAHudController) {
    sl::SceneObject& rigObject = scene.createObject("Rig");
    sl::Animator& rig = rigObject.addComponent<sl::Animator>();
    rig.controller = "anim/weapon_rig.json";
    makeGun(false);
    recoil->rigController = &rig;
    button->buttonPressed = true;
    frame();
    EXPECT_GT(recoil->time, 0);
    EXPECT_EQ(recoil->index, 0); // one entry: wraps at once
    EXPECT_EQ(rig.getCurrentStateInfo(1).name, "Weapon_recoil_AK");
}

struct ButtonFixture : WeaponFixture {
    Myplayer* player = nullptr;
    Actionanim* action = nullptr;
    ActiveWeapon* weapons = nullptr;
    sl::Animator* anim = nullptr;
    void SetUp() override {
        WeaponFixture::SetUp();
        sl::SceneObject& p = scene.createObject("Player");
        anim = &p.addComponent<sl::Animator>();
        anim->controller = "anim/player.json";
        player = &p.addComponent<Myplayer>();
        player->setEnabled(false); // only its flags are wanted here
        action = &p.addComponent<Actionanim>();
        action->setEnabled(false);
        action->anim = anim;
        weapons = &p.addComponent<ActiveWeapon>();
        weapons->setEnabled(false);
    }
    void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) frame();
    }
};

TEST_F(ButtonFixture, ATapAimsFiresOnceAndLowersTheGunLater) {
    makeGun(false, [](RaycastWeapon& g) { g.fireRate = 20; });
    weapons->melee = false;
    button->fire = true; // the weapon manager has driven a drawn gun
    button->OnPointerDown();
    EXPECT_TRUE(player->Aim);
    frame();
    button->OnPointerUp();
    EXPECT_FALSE(gun->isFiring);
    seconds(1.4f);
    EXPECT_TRUE(player->Aim);
    seconds(0.2f);
    EXPECT_FALSE(player->Aim);
    EXPECT_EQ(shots(), 1);
}

TEST_F(ButtonFixture, HoldingKeepsAimingUntilAfterTheRelease) {
    makeGun(false, [](RaycastWeapon& g) { g.fireRate = 5; });
    weapons->melee = false;
    button->fire = true;
    button->OnPointerDown();
    seconds(3);
    EXPECT_TRUE(player->Aim);
    EXPECT_NEAR(shots(), 15, 1); // every 0.2 s, give or take a frame of clock rounding
    button->OnPointerUp();
    seconds(1.0f);
    button->OnPointerDown(); // pressed again before the first release's check
    seconds(1.0f);
    EXPECT_TRUE(player->Aim);
    button->OnPointerUp();
    seconds(1.6f);
    EXPECT_FALSE(player->Aim);
}

TEST_F(ButtonFixture, UnarmedThePressIsAMeleeAttack) {
    weapons->melee = true;
    player->Aim = true; // left over from before the gun was put away
    scene.tick(1.0f / 60);
    button->OnPointerDown();
    EXPECT_TRUE(anim->applyRootMotion); // the attack has started
    scene.tick(1.0f / 60);
    button->OnPointerUp();
    for (int i = 0; i < 100; ++i) scene.tick(1.0f / 60);
    EXPECT_FALSE(player->Aim);
}

// Gun templates with values that cannot work are refused when the level loads.
TEST(GunTemplateData, BadValuesAreRefusedNamingFileObjectAndField) {
    sl::EngineComponents::registerAll();
    GameComponents::registerAll();
    struct Case {
        const char* fields;
        const char* recoil;
        const char* field;
    };
    const Case cases[] = {
        {R"("fireRate": 0, "raycastorigin": "./Muzzle")", R"([[0, 1]])", "RaycastWeapon.fireRate"},
        {R"("fireRate": -3, "raycastorigin": "./Muzzle")", R"([[0, 1]])", "RaycastWeapon.fireRate"},
        {R"("fireRate": 5)", R"([[0, 1]])", "RaycastWeapon.raycastorigin"},
        {R"("fireRate": 5, "raycastorigin": "./Muzzle", "bulletSpeed": "Infinity")", R"([[0, 1]])",
         "RaycastWeapon.bulletSpeed"},
        {R"("fireRate": 5, "raycastorigin": "./Muzzle", "bulletSpeed": "NaN")", R"([[0, 1]])",
         "RaycastWeapon.bulletSpeed"},
        {R"("fireRate": 5, "raycastorigin": "./Muzzle")", R"([])", "WeaponRecoil.recoilpattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string level = std::string(R"({"format": 1, "objects": [{"name": "Rifle", "components": [
            {"type": "WeaponRecoil", "fields": {"recoilpattern": )") + c.recoil + R"(}},
            {"type": "RaycastWeapon", "fields": {)" + c.fields + R"(}}],
            "children": [{"name": "Muzzle"}]}]})";
        sltest::ServicedScene scene;
        sl::LevelLoader::Document doc;
        sl::LoadError err;
        ASSERT_TRUE(sl::LevelLoader::prepareText(level, "levels/range.json", doc, err)) << err.text();
        EXPECT_FALSE(sl::LevelLoader::build(scene, doc, err));
        EXPECT_EQ(err.file, "levels/range.json");
        EXPECT_EQ(err.object, "/Rifle");
        EXPECT_EQ(err.field, c.field);
        EXPECT_EQ(scene.find("/Rifle"), nullptr); // nothing of the load is left
    }
}

} // namespace
