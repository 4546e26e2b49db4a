/*
 * Ticks a scene and reads back where bones and objects end up, to check skeleton building, clip
 * poses, limb goals and rig constraints. The humanoid tests get an Animator from the fixture; the
 * goal tests hand it goals from the recorder's ik callback, which runs during the tick that solves
 * them. The constraint tests use the plain objects of RigScene, with the constraints sitting on
 * the object that carries the Rig. Clips, goals and constraints show in the transforms only after
 * a tick, so a changed setup needs another tick before it is checked.
 */
#include "AnimFixture.h"
#include "tests/support/TestScene.h"

#include "engine/anim/BoneShape.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/anim/TwoBoneIKConstraint.h"

#include <glm/gtc/epsilon.hpp>

using namespace sl;
using namespace animtest;

namespace {
// One state and no transitions, so without goals the limbs hold what the idle clip gives them.
const char* kIdle = R"({"layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})";

float dist(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }
} // namespace

TEST_F(AnimFixture, HumanoidBuildsNamedBonesWithShapesAndIsFoundByTheAnimator) {
    Animator& a = make(kIdle, true);
    scene.tick(0.1f);
    // The casts rely on HumanBone counting up from 0 without gaps to kHumanBoneCount.
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = a.getBoneTransform(static_cast<HumanBone>(i));
        ASSERT_NE(t, nullptr) << humanBoneName(static_cast<HumanBone>(i));
        EXPECT_EQ(t->object().name, humanBoneName(static_cast<HumanBone>(i)));
        EXPECT_NE(t->object().getComponent<BoneShape>(), nullptr);
    }
    // 1.8 m tall: the head sits high, the feet near the ground, left is -x.
    EXPECT_GT(a.getBoneTransform(HumanBone::Head)->position().y, 1.5f);
    EXPECT_LT(a.getBoneTransform(HumanBone::LeftFoot)->position().y, 0.15f);
    EXPECT_LT(a.getBoneTransform(HumanBone::LeftHand)->position().x, 0.0f);

    // Made the way the level loader makes it (fields first, created hooks at the end of the batch).
    SceneObject& loaded = scene.createObject("Loaded");
    scene.beginBatch();
    loaded.addComponent<Humanoid>().height = 0.9f;
    scene.endBatch();
    Transform* head = loaded.transform().find("Hips/Spine/Chest/Neck/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->object().getComponent<BoneShape>(), nullptr);
    // At the 1.8 m size above the head sits past 1.5 m, so a head under 0.9 m shows that the
    // height was set before the bones were built.
    EXPECT_LT(head->position().y, 0.9f);

    // A copy brings its skeleton along and does not build a second one.
    SceneObject& copy = scene.instantiate(a.object(), glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    // Gives the copy the chance to build a skeleton of its own, which would show below as a second
    // Hips child.
    scene.tick(0.1f);
    int hips = 0;
    for (Transform* c : copy.transform().children()) hips += c->object().name == "Hips";
    EXPECT_EQ(hips, 1);
    Animator* ca = copy.getComponent<Animator>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(ca->getBoneTransform(HumanBone::Head), nullptr);
    EXPECT_TRUE(ca->getBoneTransform(HumanBone::Head)->isChildOf(copy.transform()));
}

TEST_F(AnimFixture, ClipsPoseTheSkeleton) {
    Animator& a = make(R"({"parameters": [{"name": "RUUNi", "type": "bool"}],
      "layers": [{"states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "RUUNi", "mode": "if"}]}]}]})",
                       true);
    scene.tick(0.1f);
    Transform* leg = a.getBoneTransform(HumanBone::LeftUpperLeg);
    const glm::quat idle = leg->localRotation();
    a.setBool("RUUNi", true);
    run(3, 0.1f);
    // A quaternion and its negative are the same rotation, hence the abs. The dot is the cosine of
    // half the angle between the two, so below 0.995 means the leg turned by more than about 11
    // degrees.
    EXPECT_LT(std::abs(glm::dot(idle, leg->localRotation())), 0.995f); // the leg swings
}

TEST_F(AnimFixture, ClipPosesFaceTheRightWay) {
    // Sign slips (a knee bending forwards, arms aiming backwards) show in where the bones end up.
    Animator& a = make(R"({"layers": [{"states": [{"name": "idle", "clip": "idle"}, {"name": "aim", "clip": "aim"},
        {"name": "crouch", "clip": "crouch"}, {"name": "swim", "clip": "swim"}, {"name": "death", "clip": "death"},
        {"name": "sit", "clip": "sit"}]}]})",
                       true);
    auto at = [&](HumanBone b) { return a.getBoneTransform(b)->position(); };
    // The zero-length tick applies the pose without moving the clip on from t. Each call replaces
    // the pose of the one before, so positions to compare across poses have to be saved in
    // between.
    auto pose = [&](const char* state, float t) {
        a.play(state, 0, t);
        scene.tick(0.0f);
    };
    pose("idle", 0);
    const float standingHips = at(HumanBone::Hips).y;
    EXPECT_LT(at(HumanBone::LeftFoot).y, 0.1f);
    pose("aim", 0);
    EXPECT_GT(at(HumanBone::RightHand).z - at(HumanBone::Chest).z, 0.3f); // the gun hand is in front
    pose("crouch", 0);
    EXPECT_LT(at(HumanBone::Hips).y, standingHips - 0.2f);
    EXPECT_GT(at(HumanBone::LeftLowerLeg).z, at(HumanBone::LeftFoot).z); // knees forward of the feet
    EXPECT_LT(at(HumanBone::LeftFoot).y, 0.15f);                         // feet stay down
    EXPECT_LT(at(HumanBone::LeftFoot).y, at(HumanBone::LeftLowerLeg).y - 0.2f);
    pose("sit", 0);
    // A bone's position is its upper joint: the lower leg gives the knee and the upper leg the hip
    // joint, so their z difference is how far the thigh points forward.
    EXPECT_GT(at(HumanBone::LeftLowerLeg).z, at(HumanBone::LeftUpperLeg).z + 0.3f); // thighs forward
    pose("swim", 0.25f);
    EXPECT_GT(at(HumanBone::Head).z - at(HumanBone::Hips).z, 0.4f); // lying forward, head first
    pose("death", 1.0f);
    EXPECT_LT(at(HumanBone::Head).y, 0.4f); // on the ground
}

TEST_F(AnimFixture, HandAndFootGoalsAreReachedByTheSolver) {
    Animator& a = make(kIdle, true);
    scene.tick(0.1f);
    // Targets are offsets from these joints, read once in the idle pose, so they follow the
    // skeleton's proportions. The hand targets lie about 0.41, 0.37 and 0.21 m from the shoulder,
    // the foot targets about 0.76 and 0.6 m from the hip.
    const glm::vec3 shoulder = a.getBoneTransform(HumanBone::LeftUpperArm)->position();
    const glm::vec3 hip = a.getBoneTransform(HumanBone::RightUpperLeg)->position();
    struct Case {
        AvatarIKGoal goal;
        glm::vec3 target;
        HumanBone tip;
    };
    const Case cases[] = {
        {AvatarIKGoal::LeftHand, shoulder + glm::vec3(0, -0.1f, 0.4f), HumanBone::LeftHand},   // in front
        {AvatarIKGoal::LeftHand, shoulder + glm::vec3(-0.3f, 0.2f, 0.1f), HumanBone::LeftHand}, // out and up
        {AvatarIKGoal::LeftHand, shoulder + glm::vec3(0, -0.2f, 0.05f), HumanBone::LeftHand},  // close, sharp bend
        {AvatarIKGoal::RightFoot, hip + glm::vec3(0, -0.7f, 0.3f), HumanBone::RightFoot},      // step forward
        {AvatarIKGoal::RightFoot, hip + glm::vec3(0, -0.6f, 0), HumanBone::RightFoot},         // raised foot
    };
    Recorder& r = recorder(a);
    for (const Case& c : cases) {
        // The callback below refers to this local and to the current case, so it must be replaced
        // before a tick outside this iteration. The next case does that, and after the loop the
        // out-of-reach goal does.
        glm::vec3 animated(0.0f);
        r.ik = [&](int layer) {
            EXPECT_EQ(layer, 0);
            animated = a.getIKPosition(c.goal); // starts at the animated foot or hand
            a.setIKPosition(c.goal, c.target);
            a.setIKPositionWeight(c.goal, 1);
        };
        scene.tick(0.1f);
        EXPECT_GT(dist(animated, c.target), 0.05f); // the goal started at the animated pose, away from the target
        EXPECT_LT(dist(a.getBoneTransform(c.tip)->position(), c.target), 2e-3f)
            << "goal " << int(c.goal) << " target " << c.target.x << "," << c.target.y << "," << c.target.z;
    }
    // Out of reach: the arm stretches straight towards the target.
    const glm::vec3 far = shoulder + glm::vec3(0, 0, 3);
    r.ik = [&](int) {
        a.setIKPosition(AvatarIKGoal::LeftHand, far);
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    };
    scene.tick(0.1f);
    const glm::vec3 hand = a.getBoneTransform(HumanBone::LeftHand)->position();
    // The target lies straight along +z from the shoulder, and a cosine above 0.999 allows less
    // than 3 degrees off that line.
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::vec3(0, 0, 1)), 0.999f);

    // No weight set in this pass: the hand stays where the clip put it.
    r.ik = [&](int) { a.setIKPosition(AvatarIKGoal::LeftHand, far); };
    scene.tick(0.1f);
    EXPECT_GT(dist(a.getBoneTransform(HumanBone::LeftHand)->position(), far), 2.0f);
    // The target is level with the shoulder, so an arm still stretched towards it would hold the
    // hand at that height. A lower hand shows that the weight of 1 from the previous tick was not
    // carried over.
    EXPECT_LT(a.getBoneTransform(HumanBone::LeftHand)->position().y, shoulder.y);

    // A rotation goal turns the hand.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    r.ik = [&](int) {
        a.setIKRotation(AvatarIKGoal::LeftHand, turned);
        a.setIKRotationWeight(AvatarIKGoal::LeftHand, 1);
    };
    scene.tick(0.1f);
    EXPECT_GT(std::abs(glm::dot(a.getBoneTransform(HumanBone::LeftHand)->rotation(), turned)), 0.9999f);
    // Bad goals are refused.
    r.ik = [&](int) {
        a.setIKPosition(AvatarIKGoal::LeftHand, glm::vec3(NAN, 0, 0));
        a.setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    };
    scene.tick(0.1f);
    const glm::vec3 p = a.getBoneTransform(HumanBone::LeftHand)->position();
    // The sum is NaN or infinite as soon as one coordinate is, so one check covers all three.
    EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
}

namespace {
// Two bones (root -> mid -> tip) of 0.5 m each hanging down, plus targets and sources.
struct RigScene {
    SceneObject *rig, *root, *mid, *tip, *target, *gun, *hand, *back;
    // World positions start as root (0, 2, 0), mid (0, 1.5, 0.05), tip (0, 1, 0). The 5 cm offset
    // of mid keeps the chain from being straight, which gives it a side to bend towards. The
    // target is about 0.64 m from the root, within the reach of roughly 1 m. The gun is left at
    // the origin, and the expected positions below count on that.
    explicit RigScene(Scene& s) {
        rig = &s.createObject("Rig");
        rig->addComponent<Rig>();
        root = &s.createObject("Root");
        root->transform().setPosition(glm::vec3(0, 2, 0));
        mid = &s.createObject("Mid", &root->transform());
        mid->transform().setLocalPosition(glm::vec3(0, -0.5f, 0.05f));
        tip = &s.createObject("Tip", &mid->transform());
        tip->transform().setLocalPosition(glm::vec3(0, -0.5f, -0.05f));
        target = &s.createObject("Target");
        target->transform().setPosition(glm::vec3(0.3f, 1.6f, 0.4f));
        gun = &s.createObject("Gun");
        hand = &s.createObject("Hand");
        hand->transform().setPosition(glm::vec3(1, 1, 0));
        back = &s.createObject("Back");
        back->transform().setPosition(glm::vec3(0, 1.5f, -0.2f));
    }
    struct Snapshot {
        std::vector<glm::vec3> p;
        std::vector<glm::quat> q;
    };
    // Holds the objects a constraint may move; target, hand and back are only inputs. The fixed
    // list keeps the entries of two snapshots in the same order, which same relies on.
    Snapshot snap() const {
        Snapshot s;
        for (SceneObject* o : {root, mid, tip, gun}) {
            s.p.push_back(o->transform().position());
            s.q.push_back(o->transform().rotation());
        }
        return s;
    }
};

bool same(const RigScene::Snapshot& a, const RigScene::Snapshot& b) {
    for (std::size_t i = 0; i < a.p.size(); ++i)
        if (glm::length(a.p[i] - b.p[i]) > 1e-6f || std::abs(glm::dot(a.q[i], b.q[i])) < 1 - 1e-6f) return false;
    return true;
}
} // namespace

TEST_F(AnimFixture, RigConstraintsReachTheirTargets) {
    RigScene r(scene);
    auto& ik = r.rig->addComponent<TwoBoneIKConstraint>();
    ik.root = r.root;
    ik.mid = r.mid;
    ik.tip = r.tip;
    ik.target = r.target;
    // The target's rotation is left out so that the tip is judged by position alone.
    ik.targetRotationWeight = 0;
    auto& parent = r.rig->addComponent<MultiParentConstraint>();
    parent.constrainedObject = r.gun;
    parent.sourceObjects = {r.hand, r.back};
    parent.sourceWeights = {1, 0};
    auto& aim = r.rig->addComponent<MultiAimConstraint>();
    aim.constrainedObject = r.gun;
    aim.sourceObjects = {r.target};

    scene.tick(0.1f);
    EXPECT_LT(dist(r.tip->transform().position(), r.target->transform().position()), 2e-3f);
    // The gun was at the origin, 1 m from the hand: it keeps that offset from the hand source...
    EXPECT_LT(dist(r.gun->transform().position(), glm::vec3(0, 0, 0)), 1e-5f);
    // The offset from hand to gun is (-1, -1, 0), so raising the hand to (1, 2, 0) must bring the
    // gun to (0, 1, 0).
    r.hand->transform().setPosition(glm::vec3(1, 2, 0));
    scene.tick(0.1f);
    EXPECT_LT(dist(r.gun->transform().position(), glm::vec3(0, 1, 0)), 1e-5f);
    // ...switches to the back source when the weights say so...
    parent.setSourceWeight(0, 0);
    parent.setSourceWeight(1, 1);
    // The offset to this source also dates from the start: (0, 0, 0) minus (0, 1.5, -0.2) is (0,
    // -1.5, 0.2). Added to the new (0, 2.5, -0.2) it gives (0, 1, 0) again; an offset taken at the
    // moment of the switch would give (0, 2, 0).
    r.back->transform().setPosition(glm::vec3(0, 2.5f, -0.2f));
    scene.tick(0.1f);
    EXPECT_LT(dist(r.gun->transform().position(), glm::vec3(0, 1, 0)), 1e-5f);
    // ...and the aim constraint points its +z at the target.
    const glm::vec3 toTarget = glm::normalize(r.target->transform().position() - r.gun->transform().position());
    EXPECT_GT(glm::dot(r.gun->transform().forward(), toTarget), 0.9999f);
}

TEST_F(AnimFixture, ConstraintWithWeightZeroChangesNothing) {
    enum Which { Ik, Parent, Aim };
    struct Case {
        Which which;
        float weight, rigWeight;
        bool rigEnabled;
    };
    // Each case takes away the effect in one place: the constraint's weight, the rig's weight, or
    // the rig being disabled. The last one shows that a NaN weight counts as no weight.
    const Case cases[] = {{Ik, 0, 1, true}, {Parent, 0, 1, true}, {Aim, 0, 1, true},   {Ik, 1, 0, true},
                          {Parent, 1, 0, true}, {Aim, 1, 0, true}, {Ik, 1, 1, false}, {Aim, NAN, 1, true}};
    for (const Case& c : cases) {
        sltest::TestScene s;
        RigScene r(s);
        RigConstraint* con = nullptr;
        if (c.which == Ik) {
            auto& k = r.rig->addComponent<TwoBoneIKConstraint>();
            k.root = r.root;
            k.mid = r.mid;
            k.tip = r.tip;
            k.target = r.target;
            con = &k;
        } else if (c.which == Parent) {
            auto& k = r.rig->addComponent<MultiParentConstraint>();
            k.constrainedObject = r.gun;
            k.sourceObjects = {r.hand};
            k.sourceWeights = {1};
            // With the offset kept, the gun would stay at the origin even at full weight and the
            // case would prove nothing.
            k.maintainOffset = false;
            con = &k;
        } else {
            auto& k = r.rig->addComponent<MultiAimConstraint>();
            k.constrainedObject = r.gun;
            k.sourceObjects = {r.target};
            con = &k;
        }
        con->weight = c.weight;
        r.rig->getComponent<Rig>()->weight = c.rigWeight;
        r.rig->getComponent<Rig>()->setEnabled(c.rigEnabled);
        const auto before = r.snap();
        s.tick(0.1f);
        EXPECT_TRUE(same(before, r.snap())) << "case " << int(c.which) << " w " << c.weight << " rig " << c.rigWeight;
    }
}

TEST_F(AnimFixture, HalfWeightMovesPartWay) {
    RigScene r(scene);
    auto& k = r.rig->addComponent<MultiParentConstraint>();
    k.constrainedObject = r.gun;
    k.sourceObjects = {r.hand};
    k.sourceWeights = {1};
    k.maintainOffset = false;
    // Halfway between the gun at (0, 0, 0) and the hand at (1, 1, 0) is (0.5, 0.5, 0).
    k.weight = 0.5f;
    scene.tick(0.1f);
    EXPECT_LT(dist(r.gun->transform().position(), glm::vec3(0.5f, 0.5f, 0)), 1e-5f);
}
