// What the fight sounds like: impacts by surface, the crack of a bullet passing the player's
// head, the cries of the hit and the dying, and the head counting more than the body.
#include "WeaponFixture.h"
#include "tests/support/ServicedScene.h"

#include "game/weapons/HitBox.h"
#include "game/weapons/BulletFeedback.h"
#include "game/weapons/ImpactSurface.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Log.h"

#include <string>
#include <vector>

namespace {

struct Heard {
    std::vector<std::string> clips;
    Heard() {
        sl::AudioSource::setOneShotListener([this](const sl::AudioSource&, const std::string& c) { clips.push_back(c); });
    }
    ~Heard() { sl::AudioSource::setOneShotListener({}); }
    int count(const std::string& c) const { return int(std::count(clips.begin(), clips.end(), c)); }
};

struct FightSounds : WeaponFixture {
    game::BulletFeedback* feedback = nullptr;
    sl::SceneObject* head = nullptr;

    game::RaycastWeapon& enemyGun() {
        return makeGun(true, [&](game::RaycastWeapon& g) {
            feedback = &g.object().addComponent<game::BulletFeedback>();
            feedback->audioSource = audio;
            feedback->clips = {"impact_flesh", "impact_metal", "impact_wood", "impact_stone",
                               "impact_water", "impact_glass", "impact_ground"};
            feedback->nearMissClip = "bullet_crack";
            feedback->nearMissRadius = 2;
            g.feedback = feedback;
        });
    }
    // The player, tagged as the game tags it, with its head 3.1 m up.
    void player(glm::vec3 at) {
        sl::SceneObject& p = scene.createObject("Player");
        p.tag = "Player";
        p.transform().setPosition(at);
        head = &scene.createObject("Head", &p.transform());
        head->transform().setLocalPosition({0, 3.1f, 0});
    }
};

} // namespace

TEST_F(FightSounds, EachSurfaceIsReadFromItsMarkerItsBodyOrItsTag) {
    struct Case {
        const char* tag;
        const char* marker; // ImpactSurface on the object ("" none)
        bool hitBox;
        bool underCar;
        int want;
    };
    const Case cases[] = {
        {"Water", "", false, false, game::BulletFeedback::Water},
        {"Tree", "", false, false, game::BulletFeedback::Wood},
        {"Ground", "", false, false, game::BulletFeedback::Ground},
        {"Enemy", "", false, false, game::BulletFeedback::Flesh},
        {"", "", true, false, game::BulletFeedback::Flesh}, // the player's untagged bones
        {"", "", false, true, game::BulletFeedback::Metal},
        {"", "", false, false, game::BulletFeedback::Stone},
        {"Ground", "glass", false, false, game::BulletFeedback::Glass}, // the marker wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "/" + c.marker);
        sl::SceneObject* parent = nullptr;
        if (c.underCar) {
            parent = &scene.createObject("Car");
            parent->tag = "Car";
        }
        sl::SceneObject& o = scene.createObject("Thing", parent ? &parent->transform() : nullptr);
        o.tag = c.tag;
        if (*c.marker) o.addComponent<game::ImpactSurface>().surface = c.marker;
        if (c.hitBox) o.addComponent<game::HitBox>();
        EXPECT_EQ(game::BulletFeedback::surfaceOf(o), c.want);
    }
    auto& bad = scene.createObject("Cheese").addComponent<game::ImpactSurface>();
    bad.surface = "cheese";
    std::string field, why;
    EXPECT_FALSE(bad.checkData(field, why));
    EXPECT_EQ(field, "surface");
}

TEST_F(FightSounds, ABulletLandsWithItsSurfaceSoundAndLeavesAMark) {
    Heard heard;
    enemyGun();
    auto* mark = &scene.createObject("WoodMark").addComponent<sl::ParticleSystem>();
    mark->startSpeed = 0; // a mark stays where it was left
    feedback->Marks = {nullptr, nullptr, mark};
    box("Crate", {0, 1, 10}, {2, 2, 1}).tag = "Tree";
    gun->StartFiring();
    frames(3);
    EXPECT_EQ(heard.count("impact_wood"), 1);
    ASSERT_EQ(mark->particleCount(), 1);
    // Just off the crate's face, towards the gun.
    EXPECT_NEAR(mark->particles()[0].position.z, 9.5f - 0.03f, 0.01f);
}

TEST_F(FightSounds, ABulletPassingWithinTwoMetresOfTheHeadCracksOnceFromItsSide) {
    Heard heard;
    enemyGun();
    player({0, -100, 0}); // out of the way; each case puts a head of its own beside the line
    struct Case {
        float side; // metres from the bullets' line to the head
        bool crack;
    };
    for (const Case c : {Case{1.5f, true}, Case{-1.0f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.side);
        sl::SceneObject& h = scene.createObject("Head");
        h.transform().setPosition({c.side, 1, 30});
        feedback->listener = &h;
        const int before = heard.count("bullet_crack");
        gun->StartFiring();
        frame(); // one shot
        gun->StopFiring();
        frames(40); // 1000 m/s: past the head in the second frame; the gun ready again after
        EXPECT_EQ(heard.count("bullet_crack") - before, c.crack ? 1 : 0); // once per bullet, not per frame
        // Heard from the bullet's path beside the head: the side it passed on, not the head itself.
        if (c.crack && audio->lastClip() == "bullet_crack") {
            EXPECT_NEAR(audio->lastPosition().x, 0.0f, 0.01f);
            EXPECT_NEAR(audio->lastPosition().z, 30.0f, 0.01f);
        }
    }
    EXPECT_EQ(heard.count("shot"), 3);
}

TEST_F(FightSounds, ABulletOnTheBodyIsAHitNotANearMiss) {
    Heard heard;
    enemyGun();
    player({0, 1.0f - 3.1f, 30});
    box("Body", {0, 1, 30}, {1, 1, 1}).addComponent<game::HitBox>();
    gun->StartFiring();
    frames(4);
    EXPECT_GE(heard.count("impact_flesh"), 1);
    EXPECT_EQ(heard.count("bullet_crack"), 0);
}

TEST_F(FightSounds, TheHurtCryOnEachHitTheDeathCryOnceAndTheHeadCountsMore) {
    Heard heard;
    sl::SceneObject& man = scene.createObject("Soldier");
    auto& voice = man.addComponent<sl::AudioSource>();
    sl::SceneObject& headPart = scene.createObject("Head", &man.transform());
    headPart.addComponent<sl::RigidBody>().isKinematic = true;
    sl::SceneObject& chest = scene.createObject("Chest", &man.transform());
    chest.addComponent<sl::RigidBody>().isKinematic = true;
    auto& h = man.addComponent<game::Health>();
    h.maxHealth = 100;
    h.Ai = true;
    h.headDamageScale = 2.5f;
    h.hurtSound = "hurt_enemy";
    h.deathSound = "death_enemy";
    makeGun(false, [](game::RaycastWeapon& g) { g.damage = 20; });
    scene.tick(1.0f / 60); // the health's first frame: full, hit boxes made, its voice found
    EXPECT_EQ(h.audioSource.get(), &voice);

    chest.getComponent<game::HitBox>()->OnRaycastHit(*gun, {0, 0, 1});
    EXPECT_FLOAT_EQ(h.currentHealth, 80);
    headPart.getComponent<game::HitBox>()->OnRaycastHit(*gun, {0, 0, 1});
    EXPECT_FLOAT_EQ(h.currentHealth, 30);
    EXPECT_EQ(heard.count("hurt_enemy"), 2);
    headPart.getComponent<game::HitBox>()->OnRaycastHit(*gun, {0, 0, 1});
    chest.getComponent<game::HitBox>()->OnRaycastHit(*gun, {0, 0, 1}); // the body, hit again
    EXPECT_EQ(heard.count("hurt_enemy"), 2);
    EXPECT_EQ(heard.count("death_enemy"), 1);
}

TEST(AudioSourceDistances, ABadRangeIsRefusedAtLoad) {
    sltest::ServicedScene scene;
    auto& a = scene.createObject("Gun").addComponent<sl::AudioSource>();
    std::string field, why;
    EXPECT_TRUE(a.checkData(field, why));
    a.minDistance = 10;
    a.maxDistance = 5;
    EXPECT_FALSE(a.checkData(field, why));
    EXPECT_EQ(field, "minDistance");
}
