// The get-up ragdoll and the stair-dismount toy's scoring.
#include "game/core/GameLayers.h"
#include "tests/support/ServicedScene.h"
#include "game/core/HumanoidRagdoll.h"
#include "game/player/RagdollHelper.h"
#include "game/player/RagdollPartScript.h"
#include "game/player/StairDismount.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Humanoid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// An animated humanoid with its ragdoll and helper, started by one frame. Tests switch the helper
// with setRagdolled() and read the outcome from its state, the animator and the bones.
struct RagdollFixture : ::testing::Test {
    sltest::ServicedScene scene;
    sl::SceneObject* ch = nullptr;
    sl::Animator* anim = nullptr;
    RagdollHelper* helper = nullptr;
    void SetUp() override {
        GameLayers::install();
        ch = &scene.createObject("Enemy");
        ch->transform().setPosition({0, 5, 0}); // nothing under it: the height search stays at 0
        scene.beginBatch();
        ch->addComponent<sl::Humanoid>();
        anim = &ch->addComponent<sl::Animator>();
        anim->controller = "anim/enemy.json";
        // The tag given to the bones matters later: the helper blends only bones that carry it,
        // which the blend test shows by removing it from one arm.
        ch->addComponent<HumanoidRagdoll>().boneTag = "Enemy";
        helper = &ch->addComponent<RagdollHelper>();
        scene.endBatch();
        frames(1);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
    sl::Transform& bone(sl::HumanBone b) { return *anim->getBoneTransform(b); }
    // A kinematic body follows the animation and a non-kinematic one is moved by physics, so this
    // tells which of the two drives a bone.
    bool kinematic(sl::HumanBone b) { return bone(b).object().getComponent<sl::RigidBody>()->isKinematic; }
};

TEST_F(RagdollFixture, RagdolledTwiceKeepsTheFirstAndFalseWhileAnimatedDoesNothing) {
    // Asking to get up while already animated must change nothing: neither the state nor the
    // bodies.
    helper->setRagdolled(false);
    EXPECT_EQ(helper->state, RagdollHelper::animated);
    EXPECT_TRUE(kinematic(sl::HumanBone::Hips));
    helper->setRagdolled(true);
    EXPECT_EQ(helper->state, RagdollHelper::ragdolled);
    EXPECT_FALSE(kinematic(sl::HumanBone::Hips));
    EXPECT_FALSE(anim->enabled());
    frames(5);
    helper->setRagdolled(true);
    EXPECT_EQ(helper->state, RagdollHelper::ragdolled);
    EXPECT_FALSE(anim->enabled());
}

TEST_F(RagdollFixture, GetsUpFromTheBackOrTheBellyWithAOneFrameFlag) {
    for (bool onBack : {true, false}) {
        SCOPED_TRACE(onBack ? "back" : "belly");
        // The second pass reuses the same character, so it depends on the first one having ended
        // in the animated state.
        helper->setRagdolled(true);
        // lay the hips down: forward pointing up (on the back) or down (on the belly)
        bone(sl::HumanBone::Hips).setRotation(sl::Transform::fromEuler({onBack ? -90.0f : 90.0f, 0, 0}));
        helper->setRagdolled(false);
        EXPECT_EQ(helper->state, RagdollHelper::blendToAnim);
        EXPECT_EQ(anim->getBool("GetUpFromBack"), onBack);
        EXPECT_EQ(anim->getBool("GetUpFromBelly"), !onBack);
        // The get-up flags last a single frame, so the animator is asked to start the clip once
        // and not again after it ends.
        frames(1);
        EXPECT_FALSE(anim->getBool("GetUpFromBack"));
        EXPECT_FALSE(anim->getBool("GetUpFromBelly"));
        EXPECT_EQ(ch->transform().position().y, 0.0f); // no floor under it: placed at 0
        frames(40); // 0.05 s + 0.5 s of blend and a little more
        EXPECT_EQ(helper->state, RagdollHelper::animated);
    }
}

TEST_F(RagdollFixture, TaggedBonesBlendFromTheFallenPoseUntaggedOnesSnap) {
    // The tag is removed before the fall, so this arm is already left out when the helper deals
    // with the fallen pose.
    bone(sl::HumanBone::LeftLowerArm).object().tag = "Untagged";
    helper->setRagdolled(true);
    const glm::quat bent = sl::Transform::fromEuler({0, 0, 80});
    bone(sl::HumanBone::RightLowerArm).setRotation(bent);
    bone(sl::HumanBone::LeftLowerArm).setRotation(bent);
    helper->setRagdolled(false);
    frames(1); // within the first 0.05 s the blend amount is 1
    // Angle between two rotations in degrees. The absolute value is needed because q and -q are
    // the same rotation, and the limit of 1 keeps rounding from making acos return NaN.
    auto angle = [](glm::quat a, glm::quat b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); };
    EXPECT_LT(angle(bone(sl::HumanBone::RightLowerArm).rotation(), bent), 0.5f);
    EXPECT_GT(angle(bone(sl::HumanBone::LeftLowerArm).rotation(), bent), 20.0f);
    frames(20); // 0.35 s: half-way through the blend
    // After 21 frames 0.35 s have passed, so (0.35 - 0.05) / 0.5 = 0.6 of the blend time is used
    // up.
    const float mid = angle(bone(sl::HumanBone::RightLowerArm).rotation(), bent);
    EXPECT_GT(mid, 5.0f);
    frames(30);
    // At 51 frames, or 0.85 s, the blend is over, so the arm is further from the fallen pose than
    // it was midway.
    EXPECT_GT(angle(bone(sl::HumanBone::RightLowerArm).rotation(), bent), mid);
}

TEST(StairDismount, ScoresRoundedSpeedsAboveFourAndAContactAddsToTheTotal) {
    // The threshold looks at the raw speed: 4.0 scores nothing, 4.01 scores 400. Halves round to
    // the even number, so 6.5 gives 6 and 7.5 gives 8.
    struct Case {
        float speed;
        int points;
    } cases[] = {{6.5f, 600}, {7.5f, 800}, {4.0f, 0}, {4.01f, 400}, {5.49f, 500}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(StairDismount::pointsFor(c.speed), c.points) << c.speed;
    sltest::ServicedScene scene;
    GameLayers::install();
    sl::SceneObject& floor = scene.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<sl::BoxCollider>().size = {10, 1, 10};
    sl::SceneObject& toy = scene.createObject("Toy");
    auto& main = toy.addComponent<StairDismount>();
    sl::SceneObject& part = scene.createObject("Head", &toy.transform());
    part.transform().setPosition({0, 1, 0});
    part.addComponent<sl::SphereCollider>().radius = 0.2f;
    auto& body = part.addComponent<sl::RigidBody>();
    // Without gravity the part reaches the floor at the speed set below, so the expected score is
    // known exactly.
    body.useGravity = false;
    scene.tick(1.0f / 60);
    // The test never adds this script itself: the toy must have put it on its child body by the
    // end of the first tick.
    ASSERT_NE(part.getComponent<RagdollPartScript>(), nullptr);
    body.setVelocity({0, -6.5f, 0});
    // The sphere's underside starts 0.8 above the floor and needs about 0.12 s at 6.5 m/s, so half
    // a second covers the hit.
    for (int i = 0; i < 30; ++i) scene.tick(1.0f / 60);
    EXPECT_EQ(main.score, 600);
}

} // namespace
