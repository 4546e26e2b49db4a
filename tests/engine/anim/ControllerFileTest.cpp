/*
 * Checks how controller JSON is read, from single broken fields up to the shipped files. Broken
 * texts go through AnimatorController::parse() under a made-up file name, so the tests can pin
 * where the message points. Other tests load real files from the animation data folder and depend
 * on their content, above all anim/enemy.json, which serves as the base for variants. Variants are
 * compared with a separately loaded base, so most expectations are differences and not fixed
 * counts.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimDataPath.h"
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <filesystem>

using namespace sl;
using namespace animtest;

TEST(ControllerFile, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected; // part of the message after "test.json: "
    };
    // Paths in the messages count from 0 and point at the entry that breaks the rule: of two
    // states named A, the second is reported, as states[1], and of two equal thresholds,
    // motions[1].
    const Case cases[] = {
        {"{", "(file): not valid JSON"},
        {R"({"layers": []})", "layers: expected a list of at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "nosuch"}]}]})", "layers[0].states[0].clip: no clip named 'nosuch'"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "layers[0].states[1].name: 'A' is declared twice"},
        {R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})", "layers[0].states[0].length: must be above 0"},
        {R"({"layers": [{"states": [{"name": "A", "events": [{"time": 1.5, "name": "x"}]}]}]})",
         "layers[0].states[0].events[0].time: must be within 0..1"},
        {R"({"parameters": [{"name": "p", "type": "vector"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0].type: unknown type 'vector'"},
        {R"({"parameters": [{"name": "p", "type": "bool", "default": 3}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters[0].default: does not fit"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         "layers[0].transitions[0].to: no state named 'B'"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
            "conditions": [{"parameter": "q"}]}]}]})",
         "layers[0].transitions[0].conditions[0].parameter: no parameter named 'q'"},
        {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "f", "mode": "if"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode: 'if' does not apply"},
        {R"({"layers": [{"mask": ["Tail"], "states": [{"name": "A"}]}]})", "layers[0].mask[0]: not a bone name"},
        {R"({"layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})", "layers[0].defaultState: no state named 'Z'"},
        {R"({"parameters": [{"name": "s", "type": "float"}], "layers": [{"states": [{"name": "A", "blend": {"parameter": "s",
            "motions": [{"clip": "walk", "threshold": 1}, {"clip": "run", "threshold": 1}]}}]}]})",
         "layers[0].states[0].blend.motions[1].threshold: thresholds must rise"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(c.json, "test.json", error));
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        // The file name and field path must come first, while any wording after the expected part
        // is free to change.
        EXPECT_EQ(error.rfind(std::string("test.json: ") + c.expected, 0), 0u) << error;
    }
}

TEST(ControllerFile, FilesOutsideTheDataFolderAreRefused) {
    // An absolute path, a direct climb, a climb hidden behind a folder (one level down, two up, so
    // it ends one above the start) and an empty name. Each must fail with some message; the
    // wording is left open.
    for (const char* name : {"/etc/passwd", "../secret.json", "anim/../../x.json", ""}) {
        std::string error;
        EXPECT_FALSE(AnimatorController::load(name, error)) << name;
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // This name stays inside the folder and fails only because there is no such file, so here the
    // message must say which file was wanted.
    EXPECT_FALSE(AnimatorController::load("anim/does_not_exist.json", error));
    EXPECT_NE(error.find("does_not_exist.json"), std::string::npos);
}

TEST(ControllerFile, ShippedClipsAndControllersLoad) {
    // Every clip of the library has a pose, a length and ordered events.
    const ClipLibrary& lib = ClipLibrary::instance();
    for (const char* name : {"idle", "walk", "run", "crouch", "jump", "climb_low", "climb_mid", "climb_high", "swim",
                             "dive", "reload", "equip", "holster", "aim", "melee", "takedown", "getup_back",
                             "getup_belly", "enter_car", "death"}) {
        const AnimationClip* c = lib.find(name);
        // ASSERT leaves the test on a missing clip; with EXPECT the next lines would dereference
        // null.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_NE(c->poseFn, nullptr);
        EXPECT_GT(c->length, 0.0f);
    }
    std::string dir, error;
    ASSERT_TRUE(resolveAnimDataPath("anim", dir, error));
    // Walks the folder instead of a fixed list, so a controller added there is covered without
    // touching this test.
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        // clips.json is the one JSON file here that is not loaded as a controller.
        if (entry.path().extension() != ".json" || file == "clips.json") continue;
        std::string err;
        EXPECT_TRUE(AnimatorController::load("anim/" + file, err)) << err;
    }
}

TEST_F(AnimFixture, AnimatorWithABadControllerFileLogsAndStaysStill) {
    SceneObject& o = scene.createObject("Bad");
    scene.beginBatch();
    Animator& a = o.addComponent<Animator>();
    a.controller = "anim/missing.json";
    scene.endBatch();
    run(3, 0.1f);
    EXPECT_FALSE(a.hasController());
    bool logged = false;
    // Both parts must be in the same line: the missing file and the path of the object that asked
    // for it. The |= keeps an earlier match while the loop goes on.
    for (auto& l : Log::recent()) logged |= l.find("missing.json") != std::string::npos && l.find("/Bad") != std::string::npos;
    EXPECT_TRUE(logged);
    // Without a controller there are no parameters or layers; setting one must not crash, and the
    // state info reads as empty.
    a.setBool("x", true); // harmless
    EXPECT_EQ(a.getCurrentStateInfo(0).name, "");
}

TEST(ControllerFile, AVariantLaysItsPartsOverItsBase) {
    std::string error;
    auto base = AnimatorController::load("anim/enemy.json", error);
    ASSERT_TRUE(base) << error;
    // The variant mixes two kinds of entry. Crouch and Attacked are meant to match states the base
    // already has and change one thing in each, while the parameter wave, the state Wave with its
    // transition and the layer Extra are new.
    auto v = AnimatorController::parse(R"({"base": "anim/enemy.json",
        "parameters": [{"name": "wave", "type": "trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Crouch", "speed": 2},
                                               {"name": "Attacked", "events": [{"time": 0.5, "name": "Ouch"}]},
                                               {"name": "Wave", "clip": "idle"}],
                    "transitions": [{"from": "any", "to": "Wave", "conditions": [{"parameter": "wave"}]}]},
                   {"name": "Extra", "weight": 0.5, "states": [{"name": "Still"}]}]})",
                                       "variant.json", error);
    ASSERT_TRUE(v) << error;
    // Sizes are compared with the base's plus one, so enemy.json may grow without breaking this. A
    // matched state that was appended instead of merged would make the state count below too high.
    ASSERT_EQ(v->parameters.size(), base->parameters.size() + 1);
    EXPECT_EQ(v->parameters.back().name, "wave");
    ASSERT_EQ(v->layers.size(), base->layers.size() + 1);
    EXPECT_EQ(v->layers.back().name, "Extra");
    const AnimatorLayer& b = base->layers[0];
    const AnimatorLayer& l = v->layers[0];
    ASSERT_EQ(l.states.size(), b.states.size() + 1);
    EXPECT_EQ(l.states.back().name, "Wave");
    // A transition from "any" is kept in the layer's anyTransitions, apart from the states, and is
    // added to those of the base.
    EXPECT_EQ(l.anyTransitions.size(), b.anyTransitions.size() + 1);
    // The result of findState is used directly as an index, so this test relies on enemy.json
    // having Crouch and Attacked in its first layer.
    EXPECT_EQ(l.states[v->findState(0, "Crouch")].speed, 2.0f);
    const auto& before = b.states[base->findState(0, "Attacked")].events;
    const auto& after = l.states[v->findState(0, "Attacked")].events;
    // Events in a variant are added to the state's own and do not replace them: a base state with
    // two would end up with three.
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const AnimationEventKey& e) { return e.name == "Ouch"; }));
    // What the variant leaves alone is the base's.
    EXPECT_EQ(v->layers[1].states.size(), base->layers[1].states.size());
    // The variant gives Crouch only a speed, so its length must still be the base's.
    EXPECT_EQ(l.states[v->findState(0, "Crouch")].length, b.states[base->findState(0, "Crouch")].length);
}

TEST(ControllerFile, TheKnockoutSoldierIsTheSoldierWhoseHitEndsInDeath) {
    std::string error;
    auto soldier = AnimatorController::load("anim/enemy.json", error);
    auto knockout = AnimatorController::load("anim/enemy_knockout.json", error);
    ASSERT_TRUE(soldier && knockout) << error;
    ASSERT_EQ(knockout->layers.size(), soldier->layers.size());
    // Layers and states are paired by index, so the knockout file must keep the soldier's order as
    // well as its names. The size ASSERTs keep those indices in range.
    for (std::size_t li = 0; li < soldier->layers.size(); ++li) {
        ASSERT_EQ(knockout->layers[li].states.size(), soldier->layers[li].states.size());
        for (std::size_t si = 0; si < soldier->layers[li].states.size(); ++si) {
            const AnimatorState& s = soldier->layers[li].states[si];
            const AnimatorState& k = knockout->layers[li].states[si];
            EXPECT_EQ(k.name, s.name);
            EXPECT_EQ(k.length, s.length);
            // Only Attacked in layer 0 may have one event more. If the soldier's has two, the
            // knockout's must have three, and every other state must match exactly.
            EXPECT_EQ(k.events.size(), s.events.size() + (li == 0 && s.name == "Attacked" ? 1 : 0)) << s.name;
        }
    }
    const auto& hit = knockout->layers[0].states[knockout->findState(0, "Attacked")].events;
    // The time is compared exactly, so the loaded value must be the same float as the literal
    // 0.9f.
    EXPECT_TRUE(std::any_of(hit.begin(), hit.end(), [](const AnimationEventKey& e) { return e.name == "DeathBY" && e.time == 0.9f; }));
}

TEST(ControllerFile, ABadBaseIsNamed) {
    // For the missing file and the one outside the folder only the prefix up to "base: " is
    // pinned, since the rest comes from the failed load. The last two cases have a usable base and
    // go wrong in the variant's own layers.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"base": 3})", "v.json: base: expected the data-relative file"},
        {R"({"base": "anim/nosuch.json"})", "v.json: base: "},
        {R"({"base": "../outside.json"})", "v.json: base: "},
        {R"({"base": "anim/enemy.json", "layers": [{"states": []}]})", "v.json: layers[0].name: a variant names each layer"},
        {R"({"base": "anim/enemy.json", "layers": [{"name": "Base", "states": [{"name": "Crouch", "events": 1}]}]})",
         "v.json: layers[0].states[0].events: expected a list"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(text, "v.json", error)) << text;
        // Again a "starts with" test: the error must begin with the variant's name, v.json, even
        // when the trouble lies in the base it refers to.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    }
}
