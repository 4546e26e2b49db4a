#include "NavFixture.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>

using namespace sl;
using navtest::NavScene;

namespace {

struct BadInput {
    const char* name;
    NavMeshBuildInput input;
    NavBuildSettings settings;
    const char* message;
};

NavBuildSettings with(float NavBuildSettings::*field, float v) {
    NavBuildSettings s;
    s.*field = v;
    return s;
}

} // namespace

TEST(NavMeshBuilder, RejectsBadInputWithAReason) {
    NavMeshBuildInput nanVertex = navtest::openFloor();
    nanVertex.vertices[1].y = NAN;
    NavMeshBuildInput badIndex = navtest::openFloor();
    badIndex.triangles[4] = 99;
    NavMeshBuildInput ragged = navtest::openFloor();
    ragged.triangles.pop_back();
    NavMeshBuildInput negativeBox = navtest::openFloor();
    negativeBox.addBox({0, 1, 0}, {1, -1, 1});
    NavMeshBuildInput tooSmall; // a 0.4 m plate: nothing an agent of radius 0.5 fits on
    tooSmall.addQuad(0, 0, 0.4f, 0.4f, 0);

    const BadInput cases[] = {
        {"nan vertex", nanVertex, {}, "not finite"},
        {"index out of range", badIndex, {}, "out of range"},
        {"ragged triangles", ragged, {}, "multiple of 3"},
        {"negative box", negativeBox, {}, "negative"},
        {"empty", NavMeshBuildInput{}, {}, "no static geometry"},
        {"zero cell size", navtest::openFloor(), with(&NavBuildSettings::cellSize, 0), "cellSize"},
        {"nan radius", navtest::openFloor(), with(&NavBuildSettings::agentRadius, NAN), "agentRadius"},
        {"slope over 90", navtest::openFloor(), with(&NavBuildSettings::maxSlope, 120), "maxSlope"},
        {"nothing walkable", tooSmall, {}, "no floor"},
    };
    for (const BadInput& c : cases) {
        std::vector<unsigned char> data{1, 2, 3};
        std::string error;
        EXPECT_FALSE(NavMeshBuilder::build(c.input, c.settings, data, error)) << c.name;
        EXPECT_TRUE(data.empty()) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NavMeshBuilder, DetourRefusesForeignData) {
    std::string error;
    EXPECT_EQ(NavMesh::fromData({1, 2, 3}, error), nullptr);
    EXPECT_NE(error.find("truncated"), std::string::npos);
    EXPECT_EQ(NavMesh::fromData(std::vector<unsigned char>(400, 7), error), nullptr);
    EXPECT_NE(error.find("magic"), std::string::npos);
}

// Packed tiles cut short or pointing past the end are refused with a reason, never read.
TEST(NavMeshBuilder, DamagedTileTableIsRefused) {
    NavMeshBuildInput in;
    in.addQuad(-40, -40, 40, 40, 0);
    std::vector<unsigned char> data;
    std::string error;
    NavMeshBuilder::Stats stats;
    NavMeshBuilder::Options tiles;
    tiles.oneTileUpTo = 0;
    ASSERT_TRUE(NavMeshBuilder::build(in, {}, tiles, data, error, &stats)) << error;
    EXPECT_GT(stats.tiles, 1);
    ASSERT_NE(NavMesh::fromData(data, error), nullptr) << error;

    constexpr std::size_t kTable = 44; // header size: the first tile's offset follows
    auto truncated = data;
    truncated.resize(data.size() / 2);
    auto pastEnd = data;
    pastEnd[kTable + 3] = 0x7f;
    auto noTiles = data;
    noTiles[40] = noTiles[41] = noTiles[42] = noTiles[43] = 0;
    const std::pair<const char*, std::vector<unsigned char>*> cases[] = {
        {"truncated", &truncated}, {"offset past the end", &pastEnd}, {"no tiles", &noTiles}};
    for (const auto& [name, bytes] : cases) {
        error.clear();
        EXPECT_EQ(NavMesh::fromData(*bytes, error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// Solid boxes: the floor under and inside them is not walkable, a top an agent fits on is.
TEST_F(NavScene, SolidBoxesBlockTheirFootprintButKeepTheirTop) {
    NavMeshBuildInput in = navtest::openFloor();
    in.addBox({-4, 1.5f, 0}, {1, 1.5f, 1});  // a 3 m pillar, 2 m square
    in.addBox({4, 0.5f, 0}, {2.5f, 0.5f, 2.5f}); // a 1 m high, 5 m square platform (too high to step on)
    nav.setBuildInput(in);
    ASSERT_TRUE(nav.bake());

    // Inside the pillar at floor height: nothing within 0.3 m (the nearest floor is outside it).
    EXPECT_FALSE(nav.samplePosition({-4, 0, 0}, 0.3f).has_value());
    // Under the platform: only its top is there.
    auto onPlatform = nav.samplePosition({4, 0.2f, 0}, 1.0f);
    ASSERT_TRUE(onPlatform.has_value());
    EXPECT_NEAR(onPlatform->y, 1.0f, 0.25f);
    // Open floor is walkable, and the mesh keeps the agent radius from the pillar's sides.
    EXPECT_TRUE(nav.samplePosition({-4, 0, 3}, 0.2f).has_value());
    EXPECT_FALSE(nav.samplePosition({-4, 0, 1.2f}, 0.1f).has_value());
}

TEST_F(NavScene, RotatedBoxBlocksItsRotatedFootprint) {
    NavMeshBuildInput in = navtest::openFloor();
    // A 12 m x 0.6 m wall turned 45 degrees about y, through the origin.
    in.addBox({0, 1.5f, 0}, {6, 1.5f, 0.3f}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    nav.setBuildInput(in);
    ASSERT_TRUE(nav.bake());
    const glm::vec3 along = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
    EXPECT_FALSE(nav.samplePosition(along * 4.0f, 0.3f).has_value());
    // Inside the footprint an unrotated box would have, but clear of the turned one.
    EXPECT_TRUE(nav.samplePosition({4, 0, 0}, 0.2f).has_value());
}

TEST_F(NavScene, TheMeshListsItsPolygonSidesForDebugViews) {
    nav.setBuildInput(navtest::floorWithWall());
    ASSERT_TRUE(nav.bake());
    const NavMesh* mesh = nav.navMesh();
    ASSERT_NE(mesh, nullptr);
    std::vector<glm::vec3> edges{glm::vec3(99.0f)}; // whatever was there goes
    mesh->edges(edges);
    ASSERT_GE(edges.size(), std::size_t(mesh->polygonCount()) * 6); // three sides at least per polygon
    EXPECT_EQ(edges.size() % 2, 0u);
    const glm::vec3 slack(0.01f);
    for (const glm::vec3& p : edges) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, mesh->boundsMin() - slack)) &&
                    glm::all(glm::lessThanEqual(p, mesh->boundsMax() + slack)));
        EXPECT_NEAR(p.y, 0.0f, 0.3f); // all on the floor: the wall's top is too narrow to walk
    }
}
