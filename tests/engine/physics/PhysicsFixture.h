/*
 * Builds a fresh scene for each physics test and records the collision hooks its objects receive.
 * Tests place shapes through the fixture's helpers, advance time with frames(), then read
 * transforms, recorder counts or the recent log. Objects and the physics world are reached through
 * the current scene, so references to them must not be kept across SetUp() or TearDown().
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "tests/support/TestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sltest {

using namespace sl;

// Counts the contact and trigger hooks it receives.
class Recorder : public Behaviour {
    SL_COMPONENT(Recorder)
public:
    int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    Collision lastEnter, lastExit;
    // Names are copied in order of arrival, so they can still be compared after the other object
    // is destroyed.
    std::vector<std::string> others;
    bool destroyOtherOnEnter = false, destroySelfOnEnter = false;
    void onCollisionEnter(const Collision& c) override {
        ++enters;
        lastEnter = c;
        // The count and the collision are stored first, so a destroying recorder still reports
        // this contact.
        if (destroyOtherOnEnter && c.gameObject) scene().destroy(*c.gameObject.get());
        if (destroySelfOnEnter) scene().destroy(object());
    }
    void onCollisionExit(const Collision& c) override {
        ++exits;
        lastExit = c;
    }
    void onTriggerEnter(Component& other) override {
        ++triggerEnters;
        others.push_back(other.object().name);
        if (destroyOtherOnEnter) scene().destroy(other.object());
    }
    void onTriggerExit(Component&) override { ++triggerExits; }
};

struct PhysicsFixture : ::testing::Test {
    std::unique_ptr<sltest::TestScene> scene;

    void SetUp() override {
        // Layer names and the log are static state shared between tests, so both are reset before
        // the new scene is made.
        Layers::resetToDefaults();
        Log::clearRecent();
        scene = std::make_unique<sltest::TestScene>();
        scene->time().setFixedDeltaTime(0.02f);
    }
    void TearDown() override { scene.reset(); }

    PhysicsWorld& world() { return scene->system<PhysicsWorld>(); }

    SceneObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        SceneObject& o = scene->createObject(name);
        o.transform().setPosition(pos);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    SceneObject& ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, bool withBody = true) {
        SceneObject& o = scene->createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<SphereCollider>().radius = radius;
        if (withBody) o.addComponent<RigidBody>();
        return o;
    }
    // The centre at -0.5 plus half the height of 1 puts the top face at y = 0, so a ball of radius
    // 0.5 rests at y = 0.5.
    SceneObject& ground() { return box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    // The default dt equals the fixed step chosen in SetUp(), so 50 frames cover 1 s.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene->tick(dt);
    }
    static bool logged(const std::string& part) {
        for (auto& l : Log::recent())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace sltest
