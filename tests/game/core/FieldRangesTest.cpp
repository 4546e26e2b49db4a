#include "game/GameComponents.h"
#include "tests/support/ServicedScene.h"
#include "game/ai/AiAgentConfig.h"
#include "game/inventory/ItemLibrary.h"

#include "game/ads/AdSettings.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> dataFiles(const char* folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(sl::DataPaths::root() / folder))
        if (e.path().extension() == ".json") out.push_back(std::string(folder) + "/" + e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every level and prefab the game ships loads inside the declared ranges of its fields, and
// copying its templates clamps nothing.
TEST(ShippedData, EveryLevelAndPrefabLoadsWithNoRangeMessage) {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    std::vector<std::string> lines;
    const int sink = sl::Log::addSink([&](const std::string& l) {
        if (l.find("range") != std::string::npos) lines.push_back(l);
    });
    const std::vector<std::string> levels = dataFiles("levels");
    ASSERT_GE(levels.size(), 5u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        sltest::ServicedScene scene;
        sl::LoadError err;
        EXPECT_TRUE(sl::LevelLoader::loadLevel(scene, level, err)) << err.text();
        for (int i = 0; i < 3; ++i) scene.tick(1.0f / 60);
    }
    for (const std::string& prefab : dataFiles("prefabs")) {
        SCOPED_TRACE(prefab);
        sltest::ServicedScene scene;
        sl::LoadError err;
        // A prefab may refer to objects only its levels hold; alone it must at least be in range.
        if (!sl::LevelLoader::loadPrefab(scene, prefab, nullptr, err)) {
            EXPECT_EQ(err.text().find("out of range"), std::string::npos) << err.text();
        }
    }
    sl::Log::removeSink(sink);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The other shipped data with ranges of its own: items, soldier tuning, the ad settings.
TEST(ShippedData, ItemsAiTuningAndAdSettingsLoadInsideTheirRanges) {
    for (const std::string& f : dataFiles("items")) {
        SCOPED_TRACE(f);
        game::Item item;
        sl::LoadError e;
        const std::string key = fs::path(f).stem().string();
        EXPECT_TRUE(game::ItemLibrary::load(key, item, e)) << e.text();
    }
    for (const std::string& f : dataFiles("ai")) {
        std::string error;
        EXPECT_NE(game::AiAgentConfig::load(f, error), nullptr) << error;
    }
    fs::path ads;
    std::string text, error;
    ASSERT_TRUE(sl::DataPaths::resolve("ads/ads.json", ads, error) && sl::DataPaths::readFile(ads, text, error)) << error;
    game::AdSettings settings;
    EXPECT_TRUE(game::AdSettings::parse(text, settings, error)) << error;
}

// Values that once loaded without a word and then hung a level, allocated without bound or
// divided by zero: each is refused naming the file, the object, the field and the range.
TEST(FieldRanges, NonsenseValuesOfShippedComponentsAreRefused) {
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"WeaponIK", "iterations", "1000000000"},
        {"AiAgent", "initialState", "99"},
        {"AiHealth", "maxHealth", "-100"},
        {"PlayerHealth", "maxHealth", "0"},
        {"AiSensor", "scanFrequency", "0"},
        {"NavMeshAgent", "speed", "1e30"},
        {"RaycastWeapon", "clipSize", "2000000000"},
        {"RaycastWeapon", "fireRate", "0"},
        {"ParticleSystem", "maxParticles", "1000000000"},
        {"WheelVehicle", "wheelRadius", "0"},
        {"WheelVehicle", "suspensionStiffness", "1e30"},
        {"VehicleController", "controlMode", "7"},
        {"Terrain", "heightResolution", "100000"},
        {"FrameCostReport", "frames", "0"},
    };
    // A data folder of its own, so that the shipped one is never written.
    const fs::path root = fs::temp_directory_path() / ("sl_ranges_" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    sl::DataPaths::setRoot(root);
    const fs::path file = root / "levels" / "range_probe.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field + " = " + c.value);
        {
            std::ofstream(file) << R"({"format":1,"objects":[{"name":"Probe","components":[{"type":")" << c.type
                                << R"(","fields":{")" << c.field << R"(":)" << c.value << "}}]}]}";
        }
        sltest::ServicedScene scene;
        sl::LoadError err;
        EXPECT_FALSE(sl::LevelLoader::loadLevel(scene, "levels/range_probe.json", err));
        const std::string msg = err.text();
        for (const std::string& e : {std::string("levels/range_probe.json"), std::string("/Probe"),
                                     std::string(c.type) + "." + c.field, std::string("out of range")})
            EXPECT_NE(msg.find(e), std::string::npos) << msg;
    }
    sl::DataPaths::setRoot({});
    fs::remove_all(root);
}

} // namespace
