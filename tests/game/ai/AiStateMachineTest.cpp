// The enemy's state machine, its tuning asset and the aiming chain's worked examples.
#include "game/ai/AiAgent.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/AiAgentConfig.h"
#include "game/ai/AiStateMachine.h"
#include "game/ai/WeaponIK.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <glm/gtx/vector_angle.hpp>

#include <string>
#include <vector>

using namespace game;

namespace {

class RecordingState : public AiState {
public:
    RecordingState(AiStateId id, std::vector<std::string>& log) : mId(id), mLog(log) {}
    AiStateId GetId() const override { return mId; }
    void Enter(AiAgent&) override { mLog.push_back(std::string("enter ") + aiStateName(mId)); }
    void Update(AiAgent&) override { mLog.push_back(std::string("update ") + aiStateName(mId)); }
    void Exit(AiAgent&) override { mLog.push_back(std::string("exit ") + aiStateName(mId)); }

private:
    AiStateId mId;
    std::vector<std::string>& mLog;
};

TEST(AiStateMachine, ChangeRunsExitThenEnterAlsoIntoTheCurrentState) {
    sltest::ServicedScene scene;
    AiAgent& agent = scene.createObject("E").addComponent<AiAgent>();
    std::vector<std::string> log;
    AiStateMachine m(agent);
    // The machine starts out in chasePlayer without having entered it, which is why the first
    // change below logs an exit with no enter before it.
    EXPECT_EQ(m.currentState, chasePlayer);
    m.RegisterState(std::make_unique<RecordingState>(chasePlayer, log));
    m.RegisterState(std::make_unique<RecordingState>(AttackPlayer, log));
    EXPECT_EQ(m.GetState(Idle), nullptr);
    // the first change into chasePlayer leaves it and enters it again
    m.ChangeState(chasePlayer);
    m.ChangeState(AttackPlayer);
    m.ChangeState(AttackPlayer);
    m.Update();
    m.ChangeState(Idle); // nothing registered: only the exit runs
    m.Update();          // and nothing updates
    std::vector<std::string> want{"exit chasePlayer", "enter chasePlayer", "exit chasePlayer", "enter AttackPlayer",
                                  "exit AttackPlayer", "enter AttackPlayer", "update AttackPlayer", "exit AttackPlayer"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(m.currentState, Idle);
    // The agent carries its own copy of the current state, and the machine must keep it in step
    // even when the new id has no state behind it.
    EXPECT_EQ(agent.currentState, Idle);
    // a second state with the same id replaces the first
    std::vector<std::string> other;
    // The machine stands in the unregistered Idle here, so the change logs no exit. Had the old
    // state stayed in use, its enter would have gone to log and other would be empty.
    m.RegisterState(std::make_unique<RecordingState>(AttackPlayer, other));
    m.ChangeState(AttackPlayer);
    EXPECT_EQ(other, std::vector<std::string>{"enter AttackPlayer"});
}

TEST(AiAgentConfig, ParsesDefaultsAndNamesTheFieldAtFault) {
    AiAgentConfig c;
    std::string error;
    ASSERT_TRUE(AiAgentConfig::parse("{\"format\":1}", "a.json", c, error)) << error;
    EXPECT_EQ(c.maxTime, 1);
    EXPECT_EQ(c.maxDistance, 1);
    EXPECT_EQ(c.dieforce, 3);
    // The format key may be left out.
    ASSERT_TRUE(AiAgentConfig::parse("{\"maxTime\":0.5,\"dieforce\":7}", "a.json", c, error));
    EXPECT_EQ(c.maxTime, 0.5f);
    EXPECT_EQ(c.dieforce, 7);
    // One rejected text and a fragment its message must contain. 1e308 does not fit a float, yet
    // the message quotes it as 1e+308, so the range has to be checked before the value is
    // narrowed.
    struct Bad {
        const char* text;
        const char* mentions;
    } bad[] = {
        {"{\"maxTime\":0}", "maxTime"},         {"{\"maxDistance\":-1}", "maxDistance"},
        {"{\"speed\":3}", "speed"},             {"{\"dieforce\":\"big\"}", "dieforce"},
        {"{\"format\":2}", "format"},           {"[1]", "expected an object"},
        {"{\"maxTime\":1e308}", "maxTime: 1e+308 is out of range (0.01..60 s)"},
        {"{\"dieforce\":1e38}", "dieforce: 1e+38 is out of range (0..100 m/s)"},
        {"{\"maxTime\":1,", "malformed"},
    };
    for (const Bad& b : bad) {
        AiAgentConfig keep;
        // 42 differs from the default of 3, so a failed parse that reset the output would show up
        // as well as one that half filled it.
        keep.dieforce = 42;
        EXPECT_FALSE(AiAgentConfig::parse(b.text, "ai/x.json", keep, error)) << b.text;
        EXPECT_NE(error.find("ai/x.json"), std::string::npos) << error;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
        EXPECT_EQ(keep.dieforce, 42); // nothing half-read
    }
    EXPECT_EQ(AiAgentConfig::load("ai/no-such-file.json", error), nullptr);
    auto a = AiAgentConfig::load("ai/soldier.json", error);
    ASSERT_NE(a, nullptr) << error;
    // Compares pointers, not contents: a second load while the first is still held gives back the
    // same object.
    EXPECT_EQ(AiAgentConfig::load("ai/soldier.json", error), a); // one shared copy
}

// A one-bone rig: Enemy holds Spine, Spine holds Muzzle, and the target stands apart from them.
struct IKFixture : ::testing::Test {
    sltest::ServicedScene scene;
    WeaponIK* ik = nullptr;
    sl::SceneObject* bone = nullptr;
    sl::SceneObject* muzzle = nullptr;
    sl::SceneObject* target = nullptr;
    void SetUp() override {
        sl::SceneObject& root = scene.createObject("Enemy");
        bone = &scene.createObject("Spine", &root.transform());
        bone->transform().setPosition({0, 1, 0});
        muzzle = &scene.createObject("Muzzle", &bone->transform());
        // The muzzle sits exactly on the bone, so turning the bone turns the muzzle without moving
        // it, and the direction to the target stays the same during aiming.
        muzzle->transform().setLocalPosition({0, 0, 0});
        target = &scene.createObject("Target");
        ik = &root.addComponent<WeaponIK>();
        ik->aimTransform = muzzle;
        ik->targetTransform = target;
    }
    // The target at `dist` metres and `deg` degrees (about y) from the muzzle's forward.
    void placeTarget(float dist, float deg) {
        // Unit length, so dist is the true distance: 0 degrees gives +z and 90 gives +x. These are
        // world axes, which match the muzzle's forward only until a bone is turned, so place the
        // target before calling Aim.
        const glm::vec3 dir(std::sin(glm::radians(deg)), 0, std::cos(glm::radians(deg)));
        target->transform().setPosition(muzzle->transform().position() + dir * dist);
    }
    // glm::angle needs unit vectors. The result is unsigned, from 0 to 180 degrees.
    static float angleBetween(glm::vec3 a, glm::vec3 b) { return glm::degrees(glm::angle(glm::normalize(a), glm::normalize(b))); }
};

TEST_F(IKFixture, NearWideTargetsAreBlendedTowardsTheMuzzleFarOnesAimedAtFully) {
    placeTarget(1, 120);
    const glm::vec3 p = ik->GetTargetPosition() - muzzle->transform().position();
    // blendOut 0.6: 60 % of the way from the target's direction (120 degrees) back to the muzzle's
    EXPECT_NEAR(angleBetween(p, {0, 0, 1}), 48.0f, 0.05f);
    // Only the direction is blended, the distance stays. A straight mix of the two vectors would
    // come out shorter than 1 m.
    EXPECT_NEAR(glm::length(p), 1.0f, 1e-4f);
    placeTarget(10, 120);
    const glm::vec3 far = ik->GetTargetPosition() - muzzle->transform().position();
    EXPECT_NEAR(angleBetween(far, {0, 0, 1}), 120.0f, 0.05f);
    EXPECT_NEAR(glm::length(far), 10.0f, 1e-3f);
    // the chain turns fully towards the far target
    ik->humanBones = {HumanBone{sl::HumanBone::Spine, 1}};
    // Filled by hand, one transform for the one entry in humanBones.
    ik->boneTransform = {&bone->transform()};
    ik->Aim();
    EXPECT_LT(angleBetween(muzzle->transform().forward(), target->transform().position() - muzzle->transform().position()), 0.1f);
}

TEST_F(IKFixture, WeightZeroLeavesTheBonesUntouchedAndAnOffsetMovesTheTarget) {
    placeTarget(5, 60);
    ik->humanBones = {HumanBone{sl::HumanBone::Spine, 1}};
    ik->boneTransform = {&bone->transform()};
    // The component's own weight of 0 wins over the bone's weight of 1. The comparison below is
    // exact, so not even a rounding change to the rotation is allowed.
    ik->weight = 0;
    const glm::quat before = bone->transform().rotation();
    ik->Aim();
    EXPECT_EQ(bone->transform().rotation(), before);
    ik->weight = 1;
    // The raised target lies about 7.07 m away and 69.3 degrees off the muzzle's first forward,
    // and the aim must reach it in full.
    ik->targetOffset = {0, 5, 0};
    ik->Aim();
    const glm::vec3 want = target->transform().position() + glm::vec3(0, 5, 0) - muzzle->transform().position();
    EXPECT_LT(angleBetween(muzzle->transform().forward(), want), 0.1f);
    // without a target nothing happens
    ik->targetTransform = nullptr;
    // Taken after the aim above, so the check also fails if losing the target sent the bone back
    // to its rest pose.
    const glm::quat aimed = bone->transform().rotation();
    ik->Aim();
    EXPECT_EQ(bone->transform().rotation(), aimed);
}

} // namespace
