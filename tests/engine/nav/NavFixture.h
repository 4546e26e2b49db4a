#pragma once

#include "engine/nav/NavMeshAgent.h"
#include "tests/support/TestScene.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace navtest {

// Floor 20 m x 20 m at y = 0 around the origin.
inline sl::NavMeshBuildInput openFloor() {
    sl::NavMeshBuildInput in;
    in.addQuad(-10, -10, 10, 10, 0);
    return in;
}

// The open floor with a wall along z = 0 from x = -10 to x = 6 (a gap from 6 to 10).
inline sl::NavMeshBuildInput floorWithWall() {
    sl::NavMeshBuildInput in = openFloor();
    in.addBox({-2, 1.5f, 0}, {8, 1.5f, 0.25f});
    return in;
}

// A fresh, empty cache directory per test.
inline std::string tempCacheDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("sl_nav_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

struct NavScene : ::testing::Test {
    sltest::TestScene scene;
    sl::NavigationSystem& nav = scene.system<sl::NavigationSystem>();

    void SetUp() override {
        sl::Log::clearRecent();
        nav.setCacheDirectory(""); // no cache unless a test asks for one
    }
    sl::NavMeshAgent& agent(const glm::vec3& at, const std::string& name = "Agent") {
        sl::SceneObject& o = scene.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<sl::NavMeshAgent>();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene.tick(dt);
    }
    // Ticks until the agent has no path (or the limit); returns the frames used.
    int walk(sl::NavMeshAgent& a, int limit = 1200) {
        int i = 0;
        for (; i < limit && a.hasPath(); ++i) scene.tick(1.0f / 60.0f);
        return i;
    }
    int logLinesWith(const std::string& text) const {
        int n = 0;
        for (const std::string& l : sl::Log::recent()) n += l.find(text) != std::string::npos;
        return n;
    }
};

} // namespace navtest
