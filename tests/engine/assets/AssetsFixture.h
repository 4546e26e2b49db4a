/*
 * Gives loading tests two behaviours to name in JSON and a temporary data folder to load from.
 * SetUp registers Probe and Marker and points DataPaths at the folder, so a test only has to write
 * its files and load them by relative path. Probes record their hooks in one static trace, which
 * lets a test check the order across objects.
 */
#pragma once

#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EventList.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

// Behaviours with one field of each kind, references and operations, for loading tests.
class Probe : public sl::Behaviour {
    SL_COMPONENT(Probe)
public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    sl::LayerMask mask;
    sl::Color tint;
    std::vector<float> weights;
    std::vector<std::string> names;
    int passes = 4;                       // 0..16
    glm::vec3 reach{1};                   // each 0..10 m
    std::vector<float> gains;             // each 0..1
    sl::Handle<sl::SceneObject> target;
    sl::Handle<Probe> peer;
    std::vector<sl::Handle<sl::SceneObject>> points;
    sl::EventList<> pressed;
    sl::EventList<float> moved;
    // What awake saw, to show references are set before created hooks run.
    bool awakeSawTarget = false;
    // Shared by all probes in all scenes and cleared only by SetUp, so a test that loads several
    // scenes has to clear it itself.
    static inline std::vector<std::string> trace;

    // The names given here are the keys that files use under "fields". A range in braces applies
    // to each element of a vector or list: loading refuses a value outside it, while instantiating
    // a copy clamps it.
    void describe(sl::Describer& d) override {
        d.field("flag", flag);
        d.field("count", count);
        d.field("speed", speed);
        d.field("label", label);
        d.field("offset", offset);
        d.field("turn", turn);
        d.field("mask", mask);
        d.field("tint", tint);
        d.field("weights", weights);
        d.field("names", names);
        d.field("passes", passes, {0, 16});
        d.field("reach", reach, {0, 10, "m"});
        d.field("gains", gains, {0, 1});
        d.field("target", target);
        d.field("peer", peer);
        d.field("points", points);
        d.field("pressed", pressed);
        d.field("moved", moved);
        // Each operation captures this, so a binding acts on the probe it was resolved to.
        d.op("add", [this](int n) { count += n; });
        d.op("setSpeed", [this](float s) { speed = s; });
        d.op("ping", [this] { trace.push_back(label + ":ping"); });
    }
    void awake() override {
        awakeSawTarget = target.alive();
        trace.push_back(label + ":awake");
    }
    void onDestroy() override { trace.push_back(label + ":destroyed"); }
};

// Another type, for ":Type" references.
class Marker : public sl::Behaviour {
    SL_COMPONENT(Marker)
public:
    int id = 0;
    void describe(sl::Describer& d) override { d.field("id", id); }
};

// A throwaway data/ folder with files written by the test.
struct AssetsFixture : ::testing::Test {
    std::filesystem::path root;
    sl::Runtime runtime; // the levels the tests load are built in it

    void SetUp() override {
        sl::ComponentRegistry::add<Probe>();
        sl::ComponentRegistry::add<Marker>();
        Probe::trace.clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep test processes that run side by side out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() /
               ("sl_assets_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "levels");
        std::filesystem::create_directories(root / "prefabs");
        sl::DataPaths::setRoot(root);
        sl::EngineServices::provide(runtime);
    }
    void TearDown() override {
        // The scenes go first, while the data folder they were loaded from still exists.
        runtime.scenes().reset();
        sl::DataPaths::setRoot({});
        std::filesystem::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. Writing the same path again replaces the old text.
        std::ofstream(root / rel) << text;
    }
};
