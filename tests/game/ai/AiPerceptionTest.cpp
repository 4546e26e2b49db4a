// The wedge sensor and the view cone on small scenes built in code.
#include "game/ai/AiSensor.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/FieldOfView.h"
#include "game/core/GameLayers.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <array>

using namespace game;

namespace {

struct PerceptionFixture : ::testing::Test {
    sltest::ServicedScene scene;
    void SetUp() override {
        GameLayers::install();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
    // A small target box on layer "Player" with its pivot at p.
    sl::SceneObject& target(const std::string& name, glm::vec3 p, int layer = GameLayers::Player) {
        sl::SceneObject& o = scene.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(p);
        o.addComponent<sl::BoxCollider>().size = glm::vec3(0.2f);
        return o;
    }
    sl::SceneObject& wall(glm::vec3 centre, glm::vec3 size) {
        sl::SceneObject& o = scene.createObject("Wall");
        o.transform().setPosition(centre);
        o.addComponent<sl::BoxCollider>().size = size;
        return o;
    }
    AiSensor& sensor() {
        AiSensor& s = scene.createObject("Sensor").addComponent<AiSensor>();
        s.layers = sl::LayerMask::of(GameLayers::Player) | sl::LayerMask::of(GameLayers::Hide);
        s.occlussionLayers = sl::LayerMask::of(0);
        return s;
    }
    static bool sees(AiSensor& s, const sl::SceneObject& o) {
        for (const auto& h : s.Objects())
            if (h.get() == &o) return true;
        return false;
    }
};

TEST_F(PerceptionFixture, SensorScansAtItsFrequencyAtMostOncePerFrame) {
    AiSensor& s = sensor(); // 30 scans per second
    frames(1, 1.0f / 60);
    EXPECT_EQ(s.scans, 1); // the first frame scans
    frames(60, 1.0f / 60);
    EXPECT_EQ(s.scans, 31); // then every second frame
    AiSensor& slow = sensor();
    frames(1, 0.1f);
    const int before = slow.scans;
    frames(10, 0.1f);
    EXPECT_EQ(slow.scans - before, 10); // long frames: once each, the missed scans are not made up
}

TEST_F(PerceptionFixture, WedgeHeightAndAngleLimits) {
    AiSensor& s = sensor();
    s.distance = 20;
    s.height = 2;
    const float d = 5;
    auto at = [&](float deg, float y) {
        return glm::vec3(d * std::sin(glm::radians(deg)), y, d * std::cos(glm::radians(deg)));
    };
    struct Case {
        const char* name;
        glm::vec3 p;
        bool seen;
    } cases[] = {
        {"ahead, level", at(0, 0), true},
        {"0.01 below the pivot", at(0, -0.01f), false},
        {"at the top of the wedge", at(0, 2), true},
        {"above the wedge", at(0, 2.01f), false},
        {"10 degrees", at(10, 0), true},
        {"10.5 degrees", at(10.5f, 0), false},
        {"-10 degrees", at(-10, 0), true},
        {"behind", at(180, 0), false},
        {"straight above", glm::vec3(0, 1, 0), true},
    };
    std::vector<sl::SceneObject*> objs;
    for (const Case& c : cases) objs.push_back(&target(c.name, c.p));
    frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sees(s, *objs[i]), cases[i].seen) << cases[i].name;
}

TEST_F(PerceptionFixture, WallAtMidHeightHidesEvenWhenTheTopIsClear) {
    AiSensor& s = sensor();
    s.height = 4; // the sight line runs at 2 m
    sl::SceneObject& t = target("T", {0, 0, 6});
    sl::SceneObject& wallObj = wall({0, 1.25f, 3}, {4, 2.5f, 0.2f}); // 0..2.5 m high: covers mid-height
    frames(1);
    EXPECT_FALSE(sees(s, t));
    wallObj.transform().setPosition({0, 0.5f, 3}); // 0..1.5 m high: the sight line passes over it
    frames(2);
    EXPECT_TRUE(sees(s, t));
}

TEST_F(PerceptionFixture, AtMostFiftyCollidersAndDestroyedObjectsAreNeverReturned) {
    AiSensor& s = sensor();
    s.angle = 180;
    s.distance = 30;
    for (int i = 0; i < 60; ++i) target("T" + std::to_string(i), {float(i % 10) - 4.5f, 0, 2.0f + float(i / 10)});
    frames(1);
    EXPECT_EQ(s.count, 50);
    EXPECT_EQ(s.Objects().size(), 50u);

    // Filter: first object on the layer; a destroyed one is skipped; entries past the count stay.
    sl::SceneObject& cover = target("Cover", {0, 0, 1}, GameLayers::Hide);
    AiSensor& small = sensor();
    small.angle = 180;
    small.distance = 1.5f;
    frames(1);
    std::array<sl::Handle<sl::SceneObject>, 1> one;
    ASSERT_EQ(small.Filter(one, "Hide"), 1);
    EXPECT_EQ(one[0].get(), &cover);
    scene.destroy(cover);
    EXPECT_EQ(small.Filter(one, "Hide"), 0); // being destroyed counts as gone at once
    EXPECT_EQ(small.Objects().size(), 0u);
}

TEST_F(PerceptionFixture, ViewConeKeepsSightWhenThePlayerLeavesAndLosesItBehindAWall) {
    FieldOfView& f = scene.createObject("Eyes").addComponent<FieldOfView>();
    f.viewRadius = 10;
    f.viewAngle = 90;
    f.targetMask = sl::LayerMask::of(GameLayers::Player);
    f.obstacleMask = sl::LayerMask::of(0);
    sl::SceneObject& p = target("Player", {0, 0, 5});
    frames(6); // 0.1 s: no look yet
    EXPECT_FALSE(f.visble);
    frames(12); // the first look at 0.2 s
    EXPECT_TRUE(f.visble);
    EXPECT_EQ(f.player.get(), &p);
    p.transform().setPosition({0, 0, 15}); // out of the radius
    frames(30);
    EXPECT_TRUE(f.visble);
    EXPECT_EQ(f.player.get(), &p);
    EXPECT_TRUE(f.visibleTargets.empty());
    p.transform().setPosition({6, 0, 0}); // in range, outside the cone: nothing changes
    frames(30);
    EXPECT_TRUE(f.visble);
    p.transform().setPosition({0, 0, 5});
    wall({0, 0, 2.5f}, {3, 3, 0.2f});
    frames(30);
    EXPECT_FALSE(f.visble);
    EXPECT_EQ(f.player.get(), &p); // never cleared
}

} // namespace
