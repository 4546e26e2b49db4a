/*
 * Covers what surrounds the bake: the on-disk cache, the level's settings component, failed and
 * repeated bakes, and creating components by name. A bake derives a key from geometry and settings
 * and reuses a stored mesh when one matches; otherwise it builds the mesh and stores it. Tests
 * that write files use a directory of their own and delete it at the end. The later tests swap the
 * input under a living agent to show that it keeps a usable mesh and path.
 */
#include "NavFixture.h"
#include "tests/support/TestScene.h"

#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/ComponentRegistry.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace sl;
using navtest::NavScene;

TEST_F(NavScene, SecondLoadOfTheSameLevelUsesTheCache) {
    const std::string dir = navtest::tempCacheDir("reuse");
    // Has to come before the first frame, since that frame bakes and writes the file.
    nav.setCacheDirectory(dir);
    nav.setBuildInput(navtest::floorWithWall());
    frames(1); // bakes on the first frame
    ASSERT_TRUE(nav.baked());
    EXPECT_FALSE(nav.lastBakeFromCache());
    const NavMeshBuildInput in = navtest::floorWithWall();
    // The file name follows from a hash of the geometry together with the settings, so the test
    // can find the file without asking the system.
    const std::string file = NavMeshCache(dir).pathFor(in.hash(NavBuildSettings{}));
    ASSERT_TRUE(std::filesystem::exists(file));

    // Plays a fresh start of the program: a new scene and system share only the directory with the
    // first. The pair tells whether the mesh came from the cache and whether its bytes equal the
    // first bake's.
    auto load = [&](const NavMeshBuildInput& input, const NavBuildSettings& s) {
        sltest::TestScene again;
        NavigationSystem& n = again.system<NavigationSystem>();
        n.setCacheDirectory(dir);
        n.setBuildInput(input);
        n.setSettings(s);
        EXPECT_TRUE(n.bake());
        return std::make_pair(n.lastBakeFromCache(), n.navMesh()->data() == nav.navMesh()->data());
    };
    EXPECT_EQ(load(in, {}), std::make_pair(true, true));
    // Other geometry or other settings are other keys.
    NavMeshBuildInput moved = in;
    moved.boxes[0].center.x += 1;
    EXPECT_FALSE(load(moved, {}).first);
    NavBuildSettings wider;
    wider.agentRadius = 0.8f;
    EXPECT_FALSE(load(in, wider).first);

    // A damaged file is ignored with a log line, rebuilt and replaced.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites two bytes in the middle and leaves the rest as it was. The inner scope closes
        // the stream, so the change is on disk before the next load.
        f.seekp(200);
        f.put('\x5a');
        f.put('\x5a');
    }
    Log::clearRecent();
    // Not from the cache, yet byte for byte the same: building the same input twice gives the same
    // data.
    EXPECT_EQ(load(in, {}), std::make_pair(false, true));
    EXPECT_EQ(logLinesWith("damaged"), 1);
    // A hit again, which shows that the rebuild replaced the damaged file.
    EXPECT_TRUE(load(in, {}).first);
    std::filesystem::remove_all(dir);
}

TEST(NavMeshCache, DirectoryComesFromTheEnvironment) {
    const char* keep[] = {"STRIKELINE_CACHE", "XDG_CACHE_HOME", "HOME"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(keep[i]);
        // Remembers whether the variable existed at all, since restoring an unset one as empty
        // would change the environment for later tests. The value is copied because setenv may
        // invalidate the pointer from getenv.
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    setenv("STRIKELINE_CACHE", "/tmp/a", 1);
    setenv("XDG_CACHE_HOME", "/tmp/b", 1);
    setenv("HOME", "/tmp/c", 1);
    // The variables are removed one by one to show the order of preference. The first is used as
    // it stands, while the other two get a subfolder appended.
    EXPECT_EQ(NavMeshCache::defaultDirectory(), "/tmp/a");
    unsetenv("STRIKELINE_CACHE");
    EXPECT_EQ(NavMeshCache::defaultDirectory(), "/tmp/b/strikeline");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(NavMeshCache::defaultDirectory(), "/tmp/c/.cache/strikeline");
    // The checks above use EXPECT, which carries on after a failure, so the environment is
    // restored even then.
    for (int i = 0; i < 3; ++i) {
        if (had[i]) setenv(keep[i], saved[i].c_str(), 1);
        else unsetenv(keep[i]);
    }
}

TEST(NavMeshCache, UnwritableDirectoryLogsAndLoadsNothing) {
    // Linux does not let ordinary directories be created under /proc, so this fails even when the
    // tests run as root.
    NavMeshCache cache("/proc/no_such_place/strikeline");
    EXPECT_FALSE(cache.store(1, {1, 2, 3}));
    std::vector<unsigned char> out;
    EXPECT_FALSE(cache.load(1, out));
    EXPECT_FALSE(NavMeshCache("").store(1, {1}));
}

TEST(NavMeshCache, KeepsOnlyTheNewestFiles) {
    const std::string dir = navtest::tempCacheDir("evict");
    NavMeshCache cache(dir);
    const std::size_t n = NavMeshCache::kMaxFiles + 6;
    for (std::uint64_t k = 0; k < n; ++k) {
        ASSERT_TRUE(cache.store(k, {1, 2, 3}));
        // Files written in quick succession could share a timestamp, which would leave the
        // eviction order open. Key k is therefore dated n - k hours back: key 0 is the oldest and
        // the last key is one hour old.
        std::filesystem::last_write_time(cache.pathFor(k),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(n - k));
    }
    std::vector<unsigned char> out;
    EXPECT_FALSE(cache.load(0, out)); // the oldest went
    EXPECT_TRUE(cache.load(n - 1, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3}));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    // Storing is what trims the directory; no separate clean-up call is made.
    EXPECT_EQ(files, NavMeshCache::kMaxFiles);
    std::filesystem::remove_all(dir);
}

TEST_F(NavScene, LevelSettingsComponentShapesTheMesh) {
    NavMeshBuildInput in = navtest::openFloor();
    in.addBox({0, 1.5f, 0}, {0.5f, 1.5f, 0.5f});
    nav.setBuildInput(in);
    SceneObject& level = scene.createObject("Level");
    // A radius of 1.5 puts the mesh edge at z = 0.5 + 1.5 = 2.0, beyond the 1.8 that the sample at
    // 1.6 can reach. With 0.5 the edge is at 1.0 and the same sample hits.
    level.addComponent<NavMeshSettings>().settings.agentRadius = 1.5f;
    ASSERT_TRUE(nav.bake());
    EXPECT_EQ(nav.settings().agentRadius, 1.5f);
    // 1.5 m from the pillar's side is off the mesh with the wide agents, not with the default.
    EXPECT_FALSE(nav.samplePosition({0, 0, 1.6f}, 0.2f).has_value());
    level.getComponent<NavMeshSettings>()->settings.agentRadius = 0.5f;
    // The build input is unchanged, so the new result shows that the component is read again at
    // each bake.
    ASSERT_TRUE(nav.bake());
    EXPECT_TRUE(nav.samplePosition({0, 0, 1.6f}, 0.2f).has_value());
}

TEST_F(NavScene, FailedBakeKeepsThePreviousMeshAndLogs) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({0, 0, 0});
    frames(1);
    ASSERT_TRUE(nav.baked());
    NavMeshBuildInput broken = navtest::openFloor();
    broken.triangles[0] = -3;
    nav.setBuildInput(broken);
    EXPECT_FALSE(nav.bake());
    EXPECT_EQ(logLinesWith("cannot bake"), 1);
    // The old mesh stays in use, and the agent can still plan and walk on it below.
    EXPECT_TRUE(nav.baked());
    ASSERT_TRUE(a.setDestination({3, 0, 0}));
    walk(a);
    EXPECT_NEAR(a.transform().position().x, 3.0f, 1e-4f);
}

TEST_F(NavScene, RebakeKeepsAgentsWalking) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    frames(20);
    nav.setBuildInput(navtest::floorWithWall());
    // The new wall covers the line z = 0 up to x = 6, exactly where the agent is walking. It has
    // to be brought to nearby floor and planned afresh, while its goal at x = 8 lies in the gap.
    ASSERT_TRUE(nav.bake());
    EXPECT_TRUE(a.hasPath());
    walk(a);
    EXPECT_NEAR(a.transform().position().x, 8.0f, 1e-4f);
}

TEST(NavComponents, RegistersTheComponentsByName) {
    // Registration must come first, because the lookups below go by name. The casts check that
    // each name yields the right type, not merely some component.
    NavComponents::registerAll();
    sltest::TestScene scene;
    SceneObject& o = scene.createObject("E");
    EXPECT_NE(dynamic_cast<NavMeshAgent*>(o.addComponent("NavMeshAgent")), nullptr);
    EXPECT_NE(dynamic_cast<NavMeshSettings*>(o.addComponent("NavMeshSettings")), nullptr);
}
