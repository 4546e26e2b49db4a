// Footstep sets chosen from the ground, terrain weights, and feet placed on the ground.
#include "game/core/GameLayers.h"
#include "tests/support/ServicedScene.h"
#include "game/player/FootIKSmooth.h"
#include "game/player/FootStepCollection.h"
#include "game/player/FootStepSwapper.h"
#include "game/player/Myplayer.h"
#include "game/player/SurfaceType.h"
#include "game/player/Terrainchecker.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;

namespace {

int linesWith(const std::string& text) {
    const auto& lines = sl::Log::recent();
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A flat 4 x 4 m terrain at the origin with a 4 x 4 alphamap, one metre a cell, and the layers
// Grass, Rock, Mud (Mud has no sound set).
struct FootStepFixture : ::testing::Test {
    sltest::ServicedScene scene;
    sl::Terrain* terrain = nullptr;
    Myplayer* player = nullptr;
    FootStepSwapper* swapper = nullptr;

    void SetUp() override {
        sl::Log::clearRecent();
        GameLayers::install();
        sl::SceneObject& t = scene.createObject("Terrain");
        terrain = &t.addComponent<sl::Terrain>();
        terrain->size = {4, 1, 4};
        terrain->heightResolution = 5;
        terrain->heights.assign(25, 0.0f);
        terrain->alphamapResolution = 4;
        terrain->alphamapLayers = 3;
        terrain->layerNames = {"Grass", "Rock", "Mud"};
        paintAll({1, 0, 0});
        t.addComponent<sl::TerrainCollider>();

        sl::SceneObject& p = scene.createObject("Player");
        player = &p.addComponent<Myplayer>();
        swapper = &p.addComponent<FootStepSwapper>();
        swapper->playercontroler = player;
        swapper->terrainFootStepCollection = {set("Grass", "footstep_grass"), set("Rock", "footstep_rock")};
        tick();
    }
    FootStepCollection& set(const std::string& name, const std::string& clip) {
        auto& c = scene.createObject(name).addComponent<FootStepCollection>();
        c.footstepSounds = {clip, clip};
        c.jumpSound = "jump_" + clip;
        c.landSound = "land_" + clip;
        return c;
    }
    void paintAll(std::vector<float> w) {
        terrain->alphamaps.clear();
        for (int i = 0; i < 16; ++i) terrain->alphamaps.insert(terrain->alphamaps.end(), w.begin(), w.end());
    }
    void paint(int x, int z, std::vector<float> w) {
        std::copy(w.begin(), w.end(), terrain->alphamaps.begin() + (z * 4 + x) * 3);
    }
    void tick() { scene.tick(1.0f / 60); }
    // Stands the player at (x, height, z) and asks for the ground's sounds.
    void stepAt(float x, float z, float height = 0.05f) {
        player->transform().setPosition({x, height, z});
        tick();
        swapper->CheckLayer();
    }
    std::string clip() const { return player->FootstepClip.empty() ? std::string() : player->FootstepClip[1]; }
};

TEST_F(FootStepFixture, DominantLayerIsTheFirstLargestWeightAtTheNearestCell) {
    Terrainchecker& checker = *swapper->checker;
    struct Case {
        std::vector<float> w;
        const char* layer;
    };
    const Case cases[] = {
        {{0.2f, 0.8f, 0.0f}, "Rock"},
        {{0.5f, 0.5f, 0.0f}, "Grass"}, // equal weights: the lower index wins
        {{0.0f, 0.5f, 0.5f}, "Rock"},
        {{0.0f, 0.0f, 0.0f}, "Grass"}, // unpainted reads as the first layer
        {{0.1f, 0.3f, 0.6f}, "Mud"},
    };
    for (const Case& c : cases) {
        paint(1, 2, c.w);
        EXPECT_EQ(checker.GetLayerName({1.2f, 0, 2.3f}, *terrain), c.layer) << c.w[0] << " " << c.w[1] << " " << c.w[2];
    }
    // Cell coordinates round to the nearest whole number, halves to the even neighbour:
    // x = 2.5 reads cell 2, x = 1.5 cell 2, x = 0.5 cell 0.
    paintAll({1, 0, 0});
    paint(2, 0, {0, 1, 0});
    EXPECT_EQ(checker.GetLayerName({2.5f, 0, 0.2f}, *terrain), "Rock");
    EXPECT_EQ(checker.GetLayerName({1.5f, 0, 0.2f}, *terrain), "Rock");
    EXPECT_EQ(checker.GetLayerName({0.5f, 0, 0.2f}, *terrain), "Grass");
    EXPECT_EQ(checker.GetTextureMix({2.4f, 0, 0.2f}, *terrain), (std::vector<float>{0, 1, 0}));
}

TEST_F(FootStepFixture, GrassToRockSwapsOnceAtTheNextSoundEvent) {
    paint(3, 0, {0, 1, 0});
    stepAt(0.6f, 0.2f);
    EXPECT_EQ(swapper->currentLayer, "Grass");
    EXPECT_EQ(clip(), "footstep_grass");
    EXPECT_EQ(player->jumpClip, "jump_footstep_grass");
    // The same layer again swaps nothing: a cleared set stays cleared.
    player->FootstepClip.clear();
    stepAt(1.1f, 0.3f);
    EXPECT_TRUE(player->FootstepClip.empty());
    // Walking onto rock changes nothing until the next sound event asks.
    player->transform().setPosition({3.2f, 0.05f, 0.2f});
    tick();
    EXPECT_TRUE(player->FootstepClip.empty());
    swapper->CheckLayer();
    EXPECT_EQ(swapper->currentLayer, "Rock");
    EXPECT_EQ(clip(), "footstep_rock");
    EXPECT_EQ(player->LandClip, "land_footstep_rock");
    player->FootstepClip.clear();
    swapper->CheckLayer();
    EXPECT_TRUE(player->FootstepClip.empty());
}

TEST_F(FootStepFixture, ALayerWithoutASetKeepsTheSoundsAndShowsItsName) {
    stepAt(0.6f, 0.2f);
    paint(0, 0, {0, 0, 1});
    paint(1, 0, {0, 0, 1});
    stepAt(0.6f, 0.2f);
    EXPECT_EQ(swapper->currentLayer, "Mud");
    EXPECT_EQ(clip(), "footstep_grass");
}

TEST_F(FootStepFixture, SetsOfTheSameNameApplyInOrderAndTheLaterWins) {
    swapper->terrainFootStepCollection.push_back(set("Grass", "footstep_grass_b"));
    stepAt(0.6f, 0.2f);
    EXPECT_EQ(clip(), "footstep_grass_b");
}

TEST_F(FootStepFixture, APropWithASurfaceTypeSwapsOnEverySoundEvent) {
    sl::SceneObject& deck = scene.createObject("Deck");
    deck.transform().setPosition({10, -0.5f, 0});
    deck.addComponent<sl::BoxCollider>().size = {2, 1, 2};
    FootStepCollection& wood = set("Grass", "footstep_wood"); // named like a terrain layer
    deck.addComponent<SurfaceType>().footStepCollection = wood;
    stepAt(10, 0);
    EXPECT_EQ(swapper->currentLayer, "Grass");
    EXPECT_EQ(clip(), "footstep_wood");
    player->FootstepClip.clear();
    stepAt(10.2f, 0.1f);
    EXPECT_EQ(clip(), "footstep_wood");
    // Back onto the terrain's Grass layer: the name is unchanged, so the wood stays.
    stepAt(0.6f, 0.2f);
    EXPECT_EQ(clip(), "footstep_wood");
}

TEST_F(FootStepFixture, GroundMoreThanThreeUnitsBelowChangesNothing) {
    paint(0, 0, {0, 1, 0});
    stepAt(0.2f, 0.2f, 3.2f);
    EXPECT_EQ(swapper->currentLayer, "");
    EXPECT_TRUE(player->FootstepClip.empty());
    stepAt(0.2f, 0.2f, 2.8f);
    EXPECT_EQ(swapper->currentLayer, "Rock");
}

TEST_F(FootStepFixture, BadWeightsAreNormalisedAndShortAlphamapsReadAsUnpaintedWithOneLogLine) {
    Terrainchecker& checker = *swapper->checker;
    paintAll({1, 1, 0});
    const std::vector<float> mix = checker.GetTextureMix({1, 0, 1}, *terrain);
    EXPECT_EQ(mix, (std::vector<float>{0.5f, 0.5f, 0.0f}));
    checker.GetTextureMix({2, 0, 2}, *terrain);
    EXPECT_EQ(linesWith("do not add up to one"), 1);

    terrain->alphamaps.resize(10);
    EXPECT_EQ(checker.GetTextureMix({1, 0, 1}, *terrain), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(checker.GetLayerName({3, 0, 3}, *terrain), "Grass");
    EXPECT_EQ(linesWith("reads as unpainted"), 1);

    // A coarse alphamap (2 x 2 cells on a 4 x 4 grid) is sampled at its own resolution.
    terrain->alphamapResolution = 2;
    terrain->alphamaps = {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0};
    EXPECT_EQ(checker.GetLayerName({0.9f, 0, 0.4f}, *terrain), "Grass");
    EXPECT_EQ(checker.GetLayerName({1.1f, 0, 3.4f}, *terrain), "Rock");
    EXPECT_EQ(checker.GetLayerName({9, 0, 9}, *terrain), "Rock"); // off the terrain: the edge cell
    EXPECT_EQ(linesWith("coarser than the height grid"), 1);
}

// A standing humanoid with FootIKSmooth; one foot over a low step, the other over a hole.
TEST(FootIKSmooth, FeetGoOntoTheGroundUnderThemAndHangOverAHole) {
    GameLayers::install();
    sltest::ServicedScene scene;
    sl::SceneObject& ch = scene.createObject("Char");
    ch.addComponent<sl::Humanoid>();
    sl::Animator& a = ch.addComponent<sl::Animator>();
    std::string error;
    a.setController(sl::AnimatorController::parse(R"({"layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})",
                                                  "idle.json", error));
    ASSERT_TRUE(a.hasController()) << error;
    FootIKSmooth& ik = ch.addComponent<FootIKSmooth>();
    ik.offsetFoot = {0, 0.08f, 0};
    ik.RayMask = sl::LayerMask::all();
    ik.WeightRotationRight = 1;
    scene.tick(0.1f);
    const glm::vec3 right = a.getBoneTransform(sl::HumanBone::RightFoot)->position();
    const glm::vec3 left = a.getBoneTransform(sl::HumanBone::LeftFoot)->position();
    ASSERT_GT(right.x, left.x);

    // A slab under the right foot, its top 0.15 above the sole, tilted about x by 10 degrees.
    sl::SceneObject& slab = scene.createObject("Slab");
    slab.addComponent<sl::BoxCollider>().size = {0.3f, 0.2f, 1.0f};
    slab.transform().setPosition({right.x, 0.05f, right.z});
    slab.transform().setEulerAngles({10, 0, 0});
    scene.tick(0.02f);
    scene.tick(0.1f);
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(sl::AvatarIKGoal::RightFoot), 1.0f);
    EXPECT_FLOAT_EQ(a.getIKRotationWeight(sl::AvatarIKGoal::RightFoot), 1.0f);
    EXPECT_NEAR(a.getIKPosition(sl::AvatarIKGoal::RightFoot).y, ik.hit.point.y + 0.08f, 1e-4);
    EXPECT_GT(ik.hit.point.y, 0.1f);
    const glm::vec3 up = a.getIKRotation(sl::AvatarIKGoal::RightFoot) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, slab.transform().up()), 1.0f, 1e-3);
    EXPECT_NEAR(a.getBoneTransform(sl::HumanBone::RightFoot)->position().y, ik.hit.point.y + 0.08f, 0.01f);
    // Nothing within 1.2 below the raised left goal: the foot keeps its animated place.
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(sl::AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_NEAR(glm::distance(a.getBoneTransform(sl::HumanBone::LeftFoot)->position(), left), 0.0f, 0.01f); // idle sway only

    // Switched off, both goals drop to zero weight.
    ik.IkActive = false;
    scene.tick(0.1f);
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(sl::AvatarIKGoal::RightFoot), 0.0f);
    EXPECT_FLOAT_EQ(a.getIKRotationWeight(sl::AvatarIKGoal::RightFoot), 0.0f);
}

} // namespace
