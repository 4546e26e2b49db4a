// An enemy's fire made fair: spread that grows with distance, the target's speed and cover, a
// reaction time before the first shot, bursts with pauses, and the difficulty's scales. At the
// fields' defaults the gun fires exactly as it did before they existed.
#include "game/ai/AiWeapons.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/Difficulty.h"
#include "game/core/GameLayers.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace game;

namespace {

constexpr float kDt = 1.0f / 60;

struct AiFairFire : ::testing::Test {
    sltest::ServicedScene scene;
    AiWeapons* weapons = nullptr;
    RaycastWeapon* gun = nullptr;
    sl::SceneObject* target = nullptr;
    std::vector<float> shotTimes;    // game time of every shot
    std::vector<float> shotMisses;   // how far across the line of fire each shot passed the target
    std::vector<glm::vec3> shotDirs; // each bullet's direction from the muzzle

    void SetUp() override {
        sl::Random::seed(7);
        GameLayers::install();
        sl::Log::clearRecent();
    }

    // A soldier at the origin with its gun's muzzle 1.5 m up, and a target `distance` metres
    // ahead; the gun holds more rounds than any test fires.
    void build(float distance, float inaccuracy = 0.25f) {
        sl::SceneObject& e = scene.createObject("Enemy");
        sl::SceneObject& g = scene.createObject("Gun", &e.transform());
        g.transform().setLocalPosition({0, 1.5f, 0});
        scene.beginBatch();
        gun = &g.addComponent<RaycastWeapon>();
        gun->Aiweap = true;
        gun->raycastorigin = &g;
        gun->fireRate = 4;
        gun->damage = 4;
        gun->ammoCount = gun->clipSize = 100000;
        weapons = &e.addComponent<AiWeapons>();
        weapons->currentWeapon = gun;
        weapons->inaccuracy = inaccuracy;
        scene.endBatch();
        target = &scene.createObject("Target");
        target->transform().setPosition({0, 1.5f, distance});
        weapons->SetTarget(target);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            const std::size_t before = gun->bullets.size();
            scene.tick(kDt);
            if (gun->bullets.size() > before) {
                const Bullet& b = gun->bullets.back();
                shotTimes.push_back(scene.time().time());
                const float range = glm::distance(target->transform().position(), b.initialposition);
                shotMisses.push_back(
                    glm::distance(b.initialposition + glm::normalize(b.initialVelocity) * range,
                                  target->transform().position()));
                shotDirs.push_back(glm::normalize(b.initialVelocity));
            }
        }
    }
    // The widest miss across the line of fire at the target's range: with enough shots, close
    // to the radius of the jitter and never beyond it.
    float widestMiss() const {
        return shotMisses.empty() ? 0 : *std::max_element(shotMisses.begin(), shotMisses.end());
    }
};

TEST_F(AiFairFire, AtTheDefaultsEveryShotGoesWhereTheOldJitterSentItAndFiringStartsAtOnce) {
    build(12);
    frames(1);
    weapons->SetFiring(true);
    EXPECT_TRUE(gun->isFiring); // no reaction time: the trigger is pulled with the call
    // The aim points the fire feed has always drawn: one point in the unit sphere per frame.
    sl::Random::seed(99);
    std::vector<glm::vec3> expected;
    const glm::vec3 muzzle = gun->muzzlePosition();
    for (int i = 0; i < 120; ++i)
        expected.push_back(
            glm::normalize(target->transform().position() + sl::Random::insideUnitSphere() * 0.25f - muzzle));
    sl::Random::seed(99);
    shotDirs.clear();
    std::vector<int> shotFrames;
    for (int i = 0; i < 120; ++i) {
        const std::size_t before = gun->bullets.size();
        frames(1);
        if (gun->bullets.size() > before) shotFrames.push_back(i);
    }
    ASSERT_EQ(shotDirs.size(), shotFrames.size());
    ASSERT_GE(shotDirs.size(), 7u); // 4 a second, without pause
    for (std::size_t k = 0; k < shotDirs.size(); ++k)
        EXPECT_LT(glm::distance(shotDirs[k], expected[std::size_t(shotFrames[k])]), 1e-5f) << k;
    for (std::size_t k = 1; k < shotTimes.size(); ++k)
        EXPECT_NEAR(shotTimes[k] - shotTimes[k - 1], 0.25f, kDt + 1e-4f);
    EXPECT_EQ(weapons->shotsFired, int(shotTimes.size()));
}

TEST_F(AiFairFire, AReactionTimeHoldsTheFirstShotBackEachTimeTheTargetIsTakenUpAgain) {
    build(10);
    weapons->reactionTime = 0.5f;
    frames(1);
    const float asked = scene.time().time();
    weapons->SetFiring(true);
    EXPECT_FALSE(gun->isFiring);
    for (int i = 0; i < 60; ++i) {
        weapons->SetFiring(true); // the attack state asks every frame while it sees the player
        frames(1);
    }
    ASSERT_FALSE(shotTimes.empty());
    EXPECT_NEAR(shotTimes.front() - asked, 0.5f, 2 * kDt);
    // Sight lost and regained: another wait, not an instant shot.
    weapons->SetFiring(false);
    frames(30);
    shotTimes.clear();
    const float again = scene.time().time();
    for (int i = 0; i < 60; ++i) {
        weapons->SetFiring(true);
        frames(1);
    }
    ASSERT_FALSE(shotTimes.empty());
    EXPECT_NEAR(shotTimes.front() - again, 0.5f, 2 * kDt);
}

TEST_F(AiFairFire, BurstsOfThreeAreSeparatedByPausesOfAboutTheSetLength) {
    build(10);
    weapons->burstShots = 3;
    weapons->burstPause = 0.8f;
    weapons->SetFiring(true);
    for (int i = 0; i < 60 * 8; ++i) {
        weapons->SetFiring(true);
        frames(1);
    }
    ASSERT_GE(shotTimes.size(), 12u);
    for (std::size_t k = 1; k < shotTimes.size(); ++k) {
        const float gap = shotTimes[k] - shotTimes[k - 1];
        if (k % 3 == 0) {
            EXPECT_GE(gap, 0.8f * 0.75f) << k; // the pause varies by a quarter either way
            EXPECT_LE(gap, 0.8f * 1.25f + 0.25f + kDt) << k;
        } else {
            EXPECT_NEAR(gap, 0.25f, kDt + 1e-4f) << k; // inside a burst: the gun's own rate
        }
    }
}

TEST_F(AiFairFire, TheSpreadGrowsWithDistanceWithTheTargetsSpeedAndBehindCover) {
    struct Case {
        const char* what;
        float distance;
        float speed; // metres per second the target walks round the soldier
        bool wall;   // a wall between the muzzle and the target's legs
        float expectedRadius;
    };
    // inaccuracy 0.2, 0.04 per metre, 0.2 per m/s, 2x in cover
    const Case cases[] = {
        {"near", 10, 0, false, 0.6f},
        {"far", 40, 0, false, 1.8f},
        {"near, walking", 10, 2.5f, false, 0.6f * 1.5f},
        {"near, legs behind a wall", 10, 0, true, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.clear();
        shotMisses.clear();
        build(c.distance, 0.2f);
        weapons->spreadPerMetre = 0.04f;
        weapons->moveSpread = 0.2f;
        weapons->coverSpread = 2;
        gun->layerMask = sl::LayerMask::of(0);
        if (c.wall) {
            sl::SceneObject& w = scene.createObject("Wall");
            w.transform().setPosition({0, 1.5f, c.distance - 1});
            w.addComponent<sl::BoxCollider>().size = {4, 1, 0.3f};
        }
        frames(2);
        weapons->SetFiring(true);
        for (int i = 0; i < 60 * 15; ++i) {
            weapons->SetFiring(true);
            const float a = c.speed * kDt * float(i) / c.distance; // round the soldier: the range stays
            target->transform().setPosition({c.distance * std::sin(a), 1.5f, c.distance * std::cos(a)});
            frames(1);
        }
        ASSERT_GE(shotMisses.size(), 50u);
        EXPECT_LE(widestMiss(), c.expectedRadius * 1.02f);
        EXPECT_GE(widestMiss(), c.expectedRadius * 0.8f);
    }
}

TEST_F(AiFairFire, DifficultyScalesDamageSpreadAndReactionAndNormalChangesNothing) {
    struct Case {
        int level;
        float damage;
        float firstShot; // seconds after the trigger is asked for, reaction 0.5 s
    };
    const Case cases[] = {{Difficulty::Easy, 4 * 0.6f, 0.5f * 1.6f},
                          {Difficulty::Normal, 4, 0.5f},
                          {Difficulty::Hard, 4 * 1.4f, 0.5f * 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Difficulty::nameOf(c.level));
        scene.clear();
        shotTimes.clear();
        Difficulty::store(scene.prefs(), c.level);
        build(10, 0.5f);
        weapons->reactionTime = 0.5f;
        frames(1);
        const float asked = scene.time().time();
        for (int i = 0; i < 90; ++i) {
            weapons->SetFiring(true);
            frames(1);
        }
        EXPECT_FLOAT_EQ(gun->damage, c.damage); // what a hit on the player takes
        ASSERT_FALSE(shotTimes.empty());
        EXPECT_NEAR(shotTimes.front() - asked, c.firstShot, 2 * kDt);
        EXPECT_NEAR(weapons->spreadRadius(10, 0, false), 0.5f * Difficulty::scaleOf(c.level).spread, 1e-6f);
        // A dropped gun is the gun again, whoever picks it up.
        weapons->DropWeapon();
        EXPECT_FLOAT_EQ(gun->damage, 4);
    }
}

TEST(Difficulty, AMissingKeyPlaysNormalAndAStoredValueOutOfRangeIsMendedWithALogLine) {
    sl::PrefStore prefs;
    sl::Log::clearRecent();
    EXPECT_EQ(Difficulty::stored(prefs), Difficulty::Normal);
    EXPECT_FALSE(prefs.hasKey("Difficulty")); // reading writes nothing
    prefs.setInt("Difficulty", 7);
    EXPECT_EQ(Difficulty::stored(prefs), Difficulty::Hard);
    EXPECT_EQ(prefs.getInt("Difficulty"), Difficulty::Hard);
    prefs.setString("Difficulty", "hard");
    EXPECT_EQ(Difficulty::stored(prefs), Difficulty::Normal);
    const auto& logs = sl::Log::recent();
    EXPECT_EQ(
        std::count_if(logs.begin(), logs.end(),
                      [](const std::string& l) { return l.find("\"Difficulty\"") != std::string::npos; }),
        2);
}

TEST(AiWeaponsData, ANegativeFairnessFieldStopsTheLoadNamingTheField) {
    sl::EngineComponents::registerAll();
    sl::ComponentRegistry::add<AiWeapons>();
    for (const char* field :
         {"spreadPerMetre", "moveSpread", "coverSpread", "reactionTime", "burstShots", "burstPause"}) {
        SCOPED_TRACE(field);
        const std::string level = std::string(R"({"format": 1, "objects": [{"name": "Soldier", "components": [
            {"type": "AiWeapons", "fields": {")") +
                                  field + R"(": -1}}]}]})";
        sltest::ServicedScene scene;
        sl::LevelLoader::Document doc;
        sl::LoadError err;
        ASSERT_TRUE(sl::LevelLoader::prepareText(level, "levels/yard.json", doc, err)) << err.text();
        EXPECT_FALSE(sl::LevelLoader::build(scene, doc, err));
        EXPECT_EQ(err.file, "levels/yard.json");
        EXPECT_EQ(err.object, "/Soldier");
        EXPECT_EQ(err.field, std::string("AiWeapons.") + field);
    }
}

} // namespace
