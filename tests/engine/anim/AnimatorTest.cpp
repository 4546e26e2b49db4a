#include "AnimFixture.h"
#include "tests/support/TestScene.h"

#include <cmath>

using namespace sl;
using namespace animtest;

namespace {

const char* kLocomotion = R"({
  "parameters": [
    {"name": "RUUNi", "type": "bool"}, {"name": "speed", "type": "float"},
    {"name": "Attack", "type": "trigger"}, {"name": "Attackint", "type": "int"},
    {"name": "Stealth", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base",
    "states": [
      {"name": "Idle", "clip": "idle"},
      {"name": "Walk", "clip": "walk"},
      {"name": "Run", "clip": "run"},
      {"name": "Attack0", "clip": "melee", "length": 1.0},
      {"name": "Attack1", "clip": "melee", "length": 1.0},
      {"name": "Takedown", "clip": "takedown"}
    ],
    "transitions": [
      {"from": "any", "to": "Attack0", "conditions": [{"parameter": "Attack", "mode": "if"}, {"parameter": "Attackint", "mode": "equals", "value": 0}]},
      {"from": "any", "to": "Attack1", "conditions": [{"parameter": "Attack", "mode": "if"}, {"parameter": "Attackint", "mode": "equals", "value": 1}]},
      {"from": "any", "to": "Takedown", "conditions": [{"parameter": "Stealth", "mode": "if"}, {"parameter": "RUUNi", "mode": "ifNot"}]},
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "RUUNi", "mode": "if"}], "duration": 0.2},
      {"from": "Walk", "to": "Run", "conditions": [{"parameter": "speed", "mode": "greater", "value": 0.5}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "RUUNi", "mode": "ifNot"}]},
      {"from": "Run", "to": "Walk", "conditions": [{"parameter": "speed", "mode": "less", "value": 0.5}]},
      {"from": "Attack0", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
      {"from": "Attack1", "to": "Idle", "hasExitTime": true, "exitTime": 1.0}
    ]
  }]
})";

} // namespace

TEST_F(AnimFixture, TransitionsFollowParametersAndTriggersAreConsumedByTheirTransition) {
    Animator& a = make(kLocomotion);
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));

    a.setBool("RUUNi", true);
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Walk"));
    EXPECT_TRUE(a.isInTransition(0)); // 0.2 s blend from Idle
    run(2, 0.1f);
    EXPECT_FALSE(a.isInTransition(0));
    a.setFloat("speed", 0.8f);
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Run"));
    a.setFloat("speed", 0.2f);
    a.setBool("RUUNi", false);
    run(2, 0.1f); // Run -> Walk -> Idle, one transition per frame
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));

    // The trigger with Attackint 1 fires the second attack and is consumed by it.
    a.setInteger("Attackint", 1);
    a.setTrigger("Attack");
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Attack1"));
    EXPECT_FALSE(a.getBool("Attack"));
    // Exit time 1.0 of a 1 s state brings it back to Idle once the pass is over, not before.
    run(8, 0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Attack1"));
    run(3, 0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));

    // A trigger whose transition cannot fire stays set until its conditions hold.
    a.setBool("RUUNi", true);
    scene.tick(0.1f); // Idle -> Walk
    a.setTrigger("Stealth");
    run(3, 0.1f);
    EXPECT_FALSE(a.getCurrentStateInfo(0).isName("Takedown"));
    EXPECT_TRUE(a.getBool("Stealth"));
    a.setBool("RUUNi", false);
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Takedown"));
    EXPECT_FALSE(a.getBool("Stealth"));
    // resetTrigger withdraws a pending trigger.
    a.setTrigger("Attack");
    a.resetTrigger("Attack");
    scene.tick(0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Takedown"));
}

TEST_F(AnimFixture, EventsFireInTheFrameThatPassesTheirTime) {
    // A 1 s looping state with events at 0.33 and 0.87 of each pass; frames are counted from 1.
    const char* json = R"({"parameters": [{"name": "mul", "type": "float", "default": 1}],
      "layers": [{"states": [{"name": "Loop", "length": 1.0, "loop": true, "speedParameter": "mul",
        "events": [{"time": 0.33, "name": "a"}, {"time": 0.87, "name": "b"}]}]}]})";
    struct Case {
        float dt;
        float mul;
        int frames;
        std::vector<std::pair<long, std::string>> expected;
    };
    const Case cases[] = {
        // 60 fps: 0.33 lies in frame 20's span [19/60, 20/60), 0.87 in frame 53's, 1.33 in 80's.
        {1.0f / 60, 1, 90, {{20, "a"}, {53, "b"}, {80, "a"}}},
        // 10 fps: spans of 0.1 s.
        {0.1f, 1, 15, {{4, "a"}, {9, "b"}, {14, "a"}}},
        // A long frame covering two whole passes fires every event of both, in order.
        {0.25f, 8, 2, {{1, "a"}, {1, "b"}, {1, "a"}, {1, "b"}, {2, "a"}, {2, "b"}, {2, "a"}, {2, "b"}}},
        // Time scale 0 (speed 0 here): no time passes, nothing fires.
        {0.1f, 0, 20, {}},
    };
    for (const Case& c : cases) {
        sltest::TestScene s;
        SceneObject& o = s.createObject("c");
        Animator& a = o.addComponent<Animator>();
        a.setController(parseOrFail(json));
        a.setFloat("mul", c.mul);
        Recorder& r = o.addComponent<Recorder>();
        for (int i = 0; i < c.frames; ++i) s.tick(c.dt);
        EXPECT_EQ(r.events, c.expected) << "dt " << c.dt << " mul " << c.mul;
    }
}

TEST_F(AnimFixture, AStateRepeatingItsClipsEventFiresItOnce) {
    // The shipped walk clip carries WalkSound at 0.25 and 0.75; the state names the same two and
    // one of its own. One pass of the clip fires each of the three once.
    Animator& a = make(R"({"layers": [{"states": [{"name": "Walk", "clip": "walk", "loop": true,
        "events": [{"time": 0.25, "name": "WalkSound"}, {"time": 0.75, "name": "WalkSound"}, {"time": 0.5, "name": "Mid"}]}]}]})");
    const float len = a.getCurrentStateInfo(0).length;
    run(10, len / 10.0f + 1e-4f);
    std::vector<std::string> names;
    for (auto& [f, n] : recorder(a).events) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"WalkSound", "Mid", "WalkSound"}));
}

TEST_F(AnimFixture, PlayStartsAtANormalisedTimeAndOneShotTimeKeepsRising) {
    Animator& a = make(R"({"layers": [{"states": [{"name": "Idle", "clip": "idle"}, {"name": "Reload", "clip": "reload"}]}]})");
    scene.tick(0.1f);
    // The shipped reload clip: 2 s, events at 0.2, 0.35, 0.6, 0.8.
    a.play("Reload", 0, 0.5f);
    AnimatorStateInfo info = a.getCurrentStateInfo(0);
    EXPECT_TRUE(info.isName("Reload"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    run(20, 0.15f); // 3 s: to normalised 2.0
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 2.0f, 1e-4f);
    std::vector<std::string> names;
    for (auto& [f, n] : recorder(a).events) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"refill_magazine", "attach_magazine"}));

    // Playing the state again restarts it; the early events fire this time.
    a.play("Reload");
    recorder(a).events.clear();
    run(10, 0.1f);
    EXPECT_EQ(recorder(a).events.size(), 2u);
    // An unknown state changes nothing and says so.
    a.play("Nope");
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Reload"));
    EXPECT_FALSE(Log::recent().empty());
}

TEST_F(AnimFixture, DisabledAnimatorNeitherAdvancesNorFiresEvents) {
    Animator& a = make(R"({"layers": [{"states": [{"name": "S", "length": 1, "loop": true,
        "events": [{"time": 0.5, "name": "e"}]}]}]})");
    run(3, 0.1f);
    a.setEnabled(false);
    run(20, 0.1f);
    EXPECT_TRUE(recorder(a).events.empty());
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    // An inactive object is the same.
    a.setEnabled(true);
    a.object().setActive(false);
    run(20, 0.1f);
    EXPECT_TRUE(recorder(a).events.empty());
    a.object().setActive(true);
    run(3, 0.1f);
    EXPECT_EQ(recorder(a).events.size(), 1u);
}

TEST_F(AnimFixture, LayersKeepTheirOwnStatesAndTimes) {
    Animator& a = make(R"({"layers": [
        {"name": "Base", "states": [{"name": "Idle", "clip": "idle"}]},
        {"name": "Rig", "weight": 1, "mask": ["RightUpperArm", "RightLowerArm"],
         "states": [{"name": "Empty"}, {"name": "Weapon_recoil_AK", "clip": "recoil", "length": 0.5}]}]})");
    run(5, 0.1f);
    a.play("Weapon_recoil_AK", 1, 0.0f);
    run(3, 0.1f);
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 0.8f / 2.0f, 1e-5f); // idle is 2 s
    EXPECT_TRUE(a.getCurrentStateInfo(1).isName("Weapon_recoil_AK"));
    EXPECT_NEAR(a.getCurrentStateInfo(1).normalizedTime, 0.3f / 0.5f, 1e-5f);
    // Layers that do not exist read as empty.
    EXPECT_FALSE(a.getCurrentStateInfo(2).isName("Idle"));
    EXPECT_EQ(a.getCurrentStateInfo(-1).name, "");
    // play with layer -1 (the default) finds the layer that has the state.
    a.play("Empty");
    EXPECT_TRUE(a.getCurrentStateInfo(1).isName("Empty"));
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));
    a.play("Weapon_recoil_AK", 0);
    EXPECT_TRUE(a.getCurrentStateInfo(1).isName("Empty")); // a layer named that does not have it: unchanged
}

TEST_F(AnimFixture, BadParameterUseIsRefusedWithOneLogLine) {
    Animator& a = make(kLocomotion);
    a.setFloat("speed", 0.3f);
    a.setFloat("speed", std::nanf(""));
    a.setFloat("speed", INFINITY);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 0.3f);
    Log::clearRecent();
    a.setBool("nosuch", true);
    a.setBool("nosuch", false);
    EXPECT_EQ(Log::recent().size(), 1u);
    EXPECT_NE(Log::recent()[0].find("nosuch"), std::string::npos);
    a.setInteger("speed", 3); // a float parameter set as an integer
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 0.3f);
    EXPECT_FALSE(a.getBool("nosuch"));
    scene.tick(0.1f); // nothing of the above broke the step
    EXPECT_TRUE(a.getCurrentStateInfo(0).isName("Idle"));
}

TEST_F(AnimFixture, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    Animator& a = make(R"({"layers": [{"states": [{"name": "Walk", "clip": "walk"}]}]})");
    run(10, 0.1f);
    EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-6f);
    a.applyRootMotion = true;
    run(10, 0.1f); // walk: 1.5 m/s
    EXPECT_NEAR(a.transform().position().z, 1.5f, 1e-3f);
}

TEST_F(AnimFixture, BlendStateMixesItsMotionsByAParameter) {
    // Shipped clips: walk 1.0 s at 1.5 m/s, run 0.7 s at 4.5 m/s, footsteps at 0.25 and 0.75.
    Animator& a = make(R"({"parameters": [{"name": "speed", "type": "float"}],
      "layers": [{"states": [{"name": "Move", "blend": {"parameter": "speed",
        "motions": [{"clip": "walk", "threshold": 0}, {"clip": "run", "threshold": 1}]}}]}]})");
    a.applyRootMotion = true;
    struct Case {
        float speed, length, metresPerSecond;
    };
    for (Case c : {Case{0.0f, 1.0f, 1.5f}, Case{0.5f, 0.85f, 3.0f}, Case{1.0f, 0.7f, 4.5f}, Case{7.0f, 0.7f, 4.5f}}) {
        a.setFloat("speed", c.speed);
        const float z0 = a.transform().position().z;
        recorder(a).events.clear();
        run(10, 0.1f);
        EXPECT_NEAR(a.getCurrentStateInfo(0).length, c.length, 1e-5f) << c.speed;
        EXPECT_NEAR(a.transform().position().z - z0, c.metresPerSecond, 1e-3f) << c.speed;
        // Two footsteps per pass: 1 s holds 1/length passes.
        EXPECT_NEAR(float(recorder(a).events.size()), 2.0f / c.length, 1.01f) << c.speed;
    }
}

TEST_F(AnimFixture, AStateResolvedOnceFollowsItsAnimatorsControllerAndLayer) {
    Animator& a = make(R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Run"}]},
                                      {"name": "Upper", "states": [{"name": "Aim"}, {"name": "Run"}]}]})");
    AnimatorStateId idle("Idle"), run("Run"), aim("Aim"), missing("Nosuch"), empty("");
    EXPECT_TRUE(a.isInState(0, idle));
    EXPECT_FALSE(a.isInState(0, run));
    a.play("Run", 0);
    EXPECT_TRUE(a.isInState(0, run));
    EXPECT_FALSE(a.isInState(0, idle));
    // The same id on another layer finds that layer's state, at another index there.
    EXPECT_FALSE(a.isInState(1, run));
    a.play("Run", 1);
    EXPECT_TRUE(a.isInState(1, run));
    EXPECT_FALSE(a.isInState(1, aim));
    // What the name test says for states and layers that are not there.
    EXPECT_FALSE(a.isInState(0, aim));
    EXPECT_FALSE(a.isInState(0, missing));
    EXPECT_FALSE(a.isInState(0, empty));
    EXPECT_FALSE(a.isInState(2, run));
    EXPECT_FALSE(a.isInState(-1, run));
    // Another controller puts the names at other indices: the ids look again.
    a.setController(parseOrFail(R"({"layers": [{"states": [{"name": "Run"}, {"name": "Idle"}]}]})"));
    EXPECT_TRUE(a.isInState(0, run));
    EXPECT_FALSE(a.isInState(0, idle));
    EXPECT_FALSE(a.isInState(1, run));
    a.play("Idle", 0);
    EXPECT_TRUE(a.isInState(0, idle) && a.getCurrentStateInfo(0).isName("Idle"));
    EXPECT_FALSE(a.isInState(0, run));
}

TEST_F(AnimFixture, AParameterResolvedOnceFollowsItsAnimatorsController) {
    Animator& a = make(R"({"parameters": [{"name": "s", "type": "float"}, {"name": "b", "type": "bool"}],
                           "layers": [{"states": [{"name": "A"}]}]})");
    AnimatorParameterId s("s"), b("b"), missing("nosuch");
    a.setFloat(s, 0.5f);
    a.setBool(b, true);
    EXPECT_EQ(a.getFloat("s"), 0.5f);
    EXPECT_TRUE(a.getBool("b"));
    // Another controller puts the names at other slots: the ids look again.
    a.setController(parseOrFail(R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "s", "type": "float"}],
                                     "layers": [{"states": [{"name": "A"}]}]})"));
    a.setFloat(s, 2.0f);
    EXPECT_EQ(a.getFloat("s"), 2.0f);
    EXPECT_FALSE(a.getBool("b"));
    // The name's own checks: unknown names, other types and non-finite values change nothing and
    // are logged once.
    a.setFloat(missing, 1.0f);
    a.setFloat(missing, 1.0f);
    a.setInteger(s, 3);
    a.setFloat(s, std::nanf(""));
    EXPECT_EQ(a.getFloat("s"), 2.0f);
    int unknown = 0;
    for (const std::string& l : Log::recent()) unknown += l.find("'nosuch' does not exist") != std::string::npos;
    EXPECT_EQ(unknown, 1);
}
