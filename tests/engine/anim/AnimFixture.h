/*
 * Common ground for the animation tests. AnimFixture registers the components before each test,
 * make() builds an animated object from controller JSON, and run() steps the scene. What the
 * Animator sends out lands in the Recorder on the same object, which tests read back through
 * recorder().
 */
#pragma once

#include "engine/anim/AnimComponents.h"
#include "tests/support/TestScene.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Humanoid.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace animtest {

// Records animation events with the frame they arrived in, and runs an IK callback.
class Recorder : public sl::Behaviour {
    SL_COMPONENT(Recorder)
public:
    std::vector<std::pair<long, std::string>> events;
    std::function<void(int)> ik;
    void onAnimationEvent(const std::string& text) override { events.emplace_back(scene().time().frameCount(), text); }
    void onAnimatorIK(int layer) override {
        // Calling an empty std::function throws, so tests that set no callback need this check.
        if (ik) ik(layer);
    }
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed parse
// the caller therefore carries on with a null pointer.
inline std::shared_ptr<const sl::AnimatorController> parseOrFail(const std::string& json) {
    std::string error;
    auto c = sl::AnimatorController::parse(json, "test.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

struct AnimFixture : ::testing::Test {
    void SetUp() override {
        // The recent log is not tied to a scene, so lines from an earlier test would otherwise
        // show up in this one's checks.
        sl::Log::clearRecent();
        sl::AnimComponents::registerAll();
        sl::ComponentRegistry::add<Recorder>();
    }
    sltest::TestScene scene;

    // An object with an Animator running `json`, a Recorder, and optionally a Humanoid.
    sl::Animator& make(const std::string& json, bool humanoid = false, const std::string& name = "Char") {
        sl::SceneObject& o = scene.createObject(name);
        if (humanoid) o.addComponent<sl::Humanoid>();
        sl::Animator& a = o.addComponent<sl::Animator>();
        a.setController(parseOrFail(json));
        o.addComponent<Recorder>();
        return a;
    }
    // Dereferences without a check: the Animator's object must have a Recorder, as those from
    // make() do.
    static Recorder& recorder(sl::Animator& a) { return *a.getComponent<Recorder>(); }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) scene.tick(dt);
    }
};

} // namespace animtest
