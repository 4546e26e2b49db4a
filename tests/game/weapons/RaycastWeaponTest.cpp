#include "WeaponFixture.h"

#include "game/weapons/Breakable.h"
#include "game/weapons/HitBox.h"

#include "engine/assets/LevelLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Layers.h"

#include <cmath>

using namespace game;

namespace {

TEST_F(WeaponFixture, FiresAtItsRateOncePerFrameAtMost) {
    struct Case {
        int rate;
        float dt;
        int frames;
        int shots;
    };
    // 2/s at 60 fps: at once, then every 0.5 s. 20/s at 10 fps: one shot a frame, not two.
    for (Case c : {Case{2, 1.0f / 60, 114, 4}, Case{20, 0.1f, 10, 10}, Case{10, 1.0f / 60, 60, 10}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " at " + std::to_string(1 / c.dt) + " fps");
        makeGun(true, [&](RaycastWeapon& g) {
            g.fireRate = c.rate;
            g.ammoCount = g.clipSize = 1000;
        });
        gun->StartFiring();
        frames(c.frames, c.dt);
        EXPECT_EQ(shots(), c.shots);
        gun->StopFiring();
        frames(30, c.dt);
        EXPECT_EQ(shots(), c.shots); // released: no more
        scene.destroy(gun->object());
    }
}

TEST_F(WeaponFixture, PressingAgainWithinTheIntervalWaitsForTheNextShotTime) {
    makeGun(false);
    button->buttonPressed = true;
    frame();
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(audio->playCount(), 2); // trigger, then the shot
    button->buttonPressed = false;
    frames(6);
    button->buttonPressed = true; // 0.12 s after the shot
    frames(12);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(audio->playCount(), 3); // the new press clicks the trigger once
    frames(20);                       // past 0.5 s since the first shot
    EXPECT_EQ(shots(), 2);
    EXPECT_EQ(audio->lastClip(), "shot");
}

TEST_F(WeaponFixture, AnEmptyMagazineOnlyClicksOnce) {
    makeGun(false, [](RaycastWeapon& g) { g.ammoCount = 0; });
    button->buttonPressed = true;
    frames(60);
    EXPECT_EQ(audio->playCount(), 1);
    EXPECT_EQ(audio->lastClip(), "trigger_click");
    EXPECT_TRUE(gun->bullets.empty());
    EXPECT_EQ(flash->particleCount(), 0);
    EXPECT_EQ(recoil->time, 0);
    EXPECT_EQ(tracers(), 0);
    EXPECT_EQ(gun->ammoCount, 0);
}

TEST_F(WeaponFixture, AWallInTheFirstSegmentEndsTheBulletThere) {
    box("Wall", {0, 1, 5}, {10, 10, 1});
    makeGun(false);
    button->buttonPressed = true;
    frame(); // fired: the bullet casts its first segment in the next update
    ASSERT_EQ(gun->bullets.size(), 1u);
    frame();
    EXPECT_TRUE(gun->bullets.empty()); // gone at the end of the update that hit
    ASSERT_EQ(tracers(), 1);
    for (sl::SceneObject* r : scene.roots())
        if (r->getComponent<TracerFade>()) {
            EXPECT_NEAR(r->transform().position().z, 4.5f, 1e-3);
        }
    // untagged: the default impact, turned to face back along the bullet
    EXPECT_EQ(impacts[3]->particleCount(), 1);
    EXPECT_NEAR(impacts[3]->transform().position().z, 4.5f, 1e-3);
    EXPECT_NEAR(impacts[3]->transform().forward().z, -1.0f, 1e-3);
    // the tracer stays where it stopped, then removes itself once its trail has faded
    button->buttonPressed = false;
    frames(30);
    EXPECT_EQ(tracers(), 0);
}

TEST_F(WeaponFixture, ATriggerVolumeBeforeAWallLetsTheBulletThrough) {
    box("Volume", {0, 1, 3}, {10, 10, 1}, true);
    sl::SceneObject& wall = box("Wall", {0, 1, 10}, {10, 10, 1});
    wall.tag = "Ground";
    makeGun(true);
    gun->FireBullet(target);
    frame();
    EXPECT_TRUE(gun->bullets.empty());
    EXPECT_EQ(impacts[2]->particleCount(), 1);
    EXPECT_NEAR(impacts[2]->transform().position().z, 9.5f, 1e-3);
}

TEST_F(WeaponFixture, ImpactsPickTheirEffectByTag) {
    struct Case {
        const char* tag;
        int effect;
    };
    makeGun(true);
    float z = 5;
    for (Case c : {Case{"Water", 0}, Case{"Tree", 1}, Case{"Ground", 2}, Case{"Untagged", 3}, Case{"Enemy", 4},
                   Case{"Player", 4}}) {
        SCOPED_TRACE(c.tag);
        sl::SceneObject& wall = box(c.tag, {0, 1, z}, {10, 10, 1});
        wall.tag = c.tag;
        const int before = impacts[std::size_t(c.effect)]->particleCount();
        gun->FireBullet(target);
        frame();
        EXPECT_EQ(impacts[std::size_t(c.effect)]->particleCount(), before + 1);
        scene.destroy(wall);
        frame();
    }
}

// A prop that counts what bullets take off it.
class TestProp : public sl::Behaviour, public Breakable {
    SL_COMPONENT(TestProp)
public:
    float lost = 0;
    void SpawnFracture(float damage) override { lost += damage; }
};

TEST_F(WeaponFixture, AHitPushesDamagesAndBreaks) {
    // An enemy gun's bullet on the player's body part: the impact of entry 4, no hit marker.
    sl::SceneObject& marker = scene.createObject("HitMarker");
    marker.setActive(false);
    sl::SceneObject& body = scene.createObject("Player");
    body.tag = "Player";
    scene.beginBatch();
    Health& health = body.addComponent<Health>();
    sl::SceneObject& part = scene.createObject("Chest", &body.transform());
    part.tag = "Player";
    part.transform().setPosition({0, 1, 6});
    part.addComponent<sl::BoxCollider>().size = {2, 2, 1};
    sl::RigidBody& rb = part.addComponent<sl::RigidBody>();
    rb.useGravity = false;
    TestProp& prop = part.addComponent<TestProp>();
    scene.endBatch();
    makeGun(true, [&](RaycastWeapon& g) {
        g.damage = 12;
        g.HitMarker = &marker;
    });
    frame(); // the health makes the part a hit box on the player's hit-box layer
    ASSERT_NE(part.getComponent<HitBox>(), nullptr);
    EXPECT_TRUE(gun->layerMask.contains(sl::Layers::nameToLayer("AiHitbox")));
    EXPECT_FALSE(gun->layerMask.contains(sl::Layers::nameToLayer("Hitbox")));
    gun->StartFiring();
    frame();
    gun->StopFiring();
    frame();
    EXPECT_EQ(health.currentHealth, 88);
    EXPECT_EQ(prop.lost, 12);
    EXPECT_EQ(impacts[4]->particleCount(), 1);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_GT(rb.velocity().z, 0); // 20 N s along the bullet
    EXPECT_EQ(tracers(), 0);       // enemy guns draw no tracers
    EXPECT_EQ(audio->playCount(), 1);
    EXPECT_EQ(audio->lastClip(), "shot"); // and no trigger sound
    EXPECT_EQ(recoil->time, 0);           // nor recoil
}

TEST_F(WeaponFixture, APlayerHitOnAnEnemyShowsTheMarkerForAFifthOfASecond) {
    sl::SceneObject& marker = scene.createObject("HitMarker");
    marker.setActive(false);
    box("Enemy", {0, 1, 5}, {2, 2, 1}).tag = "Enemy";
    makeGun(false, [&](RaycastWeapon& g) { g.HitMarker = &marker; });
    button->buttonPressed = true;
    frame();
    button->buttonPressed = false;
    frame();
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(impacts[4]->particleCount(), 1);
    frames(10);
    EXPECT_TRUE(marker.activeSelf());
    frames(3); // 0.2 s
    EXPECT_FALSE(marker.activeSelf());
}

TEST_F(WeaponFixture, BulletsDropHalfGTSquared) {
    makeGun(true, [](RaycastWeapon& g) { g.bulletDrop = 9.81f; });
    const float y0 = gun->muzzlePosition().y;
    gun->StartFiring();
    frame();
    gun->StopFiring();
    ASSERT_EQ(gun->bullets.size(), 1u);
    frames(30);
    const Bullet& b = gun->bullets.at(0);
    const float t = b.time;
    EXPECT_NEAR(t, 0.5f, 1e-4);
    EXPECT_NEAR(gun->GetPosition(b).y, y0 - 0.5f * 9.81f * t * t, 1e-3);
    EXPECT_NEAR(gun->GetPosition(b).z, 0.5f + 1000 * t, 1e-2);
    // A wall 800 m out is reached after 0.8 s, 3.14 m lower than the muzzle.
    box("Far", {0, -50, 800.5f}, {400, 200, 1});
    frames(30);
    EXPECT_TRUE(gun->bullets.empty());
    EXPECT_NEAR(impacts[3]->transform().position().y, y0 - 0.5f * 9.81f * 0.8f * 0.8f, 0.05f);
}

TEST_F(WeaponFixture, ABulletAimedAtTheMuzzleStaysPutAndExpires) {
    makeGun(true);
    target = gun->muzzlePosition();
    gun->StartFiring();
    frame();
    gun->StopFiring();
    ASSERT_EQ(gun->bullets.size(), 1u);
    EXPECT_EQ(gun->bullets[0].initialVelocity, glm::vec3(0.0f));
    frames(179);
    EXPECT_EQ(gun->bullets.size(), 1u);
    frames(2);
    EXPECT_TRUE(gun->bullets.empty()); // after its 3 s
}

} // namespace
