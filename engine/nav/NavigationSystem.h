#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/scene/SceneSystem.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtCrowd;
class dtNavMeshQuery;

namespace sl {

class NavMeshAgent;
class Scene;

// The scene's navigation: bakes the navigation mesh from the level's static colliders (or an
// explicit input), keeps baked meshes in an on-disk cache, and moves every NavMeshAgent through
// one crowd.
//
// Frame steps: beginFrame() bakes once, on the first frame, unless a mesh is already there;
// animate() (order -100, before the animation system) runs the crowd over the scaled frame time
// and writes each agent's position and heading to its transform, so after-animation hooks
// and cameras see this frame's positions. A time scale of 0 freezes the agents.
class NavigationSystem : public SceneSystem {
public:
    explicit NavigationSystem(Scene& scene);
    ~NavigationSystem() override;

    int order() const override { return -100; }
    void beginFrame() override;
    void animate(float dt) override;

    // Geometry to bake from instead of the scene's colliders (kept until cleared).
    void setBuildInput(NavMeshBuildInput input);
    void clearBuildInput();
    // Settings to bake with instead of the level's NavMeshSettings component.
    void setSettings(const NavBuildSettings& settings);
    // The settings the next bake uses.
    NavBuildSettings settings() const;
    // "" turns the cache off. Defaults to NavMeshCache::defaultDirectory().
    void setCacheDirectory(std::string dir) { mCacheDir = std::move(dir); }
    const std::string& cacheDirectory() const { return mCacheDir; }
    // Worker threads a bake runs on: 0 (the default) is one per core this process may use, at
    // most NavMeshBuilder::kMaxThreads.
    void setBakeThreads(int n) { mBakeThreads = n > 0 ? n : 0; }
    // Crowd capacity, used from the next bake on (default 512). Agents past it read as off the mesh.
    void setMaxAgents(int n) { mMaxAgents = n > 0 ? n : 1; }

    // Bakes (or loads from the cache) now and puts every agent on the new mesh. False with a log
    // line when the geometry or settings are bad or nothing is walkable; the previous mesh is kept.
    bool bake();
    // Bake at the start of the next frame.
    void requestBake() { mBakeRequested = true; }
    bool baked() const { return mMesh != nullptr; }
    bool lastBakeFromCache() const { return mFromCache; }
    double lastBakeSeconds() const { return mBakeSeconds; }
    const NavMesh* navMesh() const { return mMesh.get(); }

    // The static geometry of the scene: enabled non-trigger box, mesh and terrain colliders of
    // active objects with no rigid body on the object or above it.
    NavMeshBuildInput gatherSceneGeometry() const;

    // The nearest point of the mesh within maxDistance (metres) of p.
    std::optional<glm::vec3> samplePosition(const glm::vec3& p, float maxDistance) const;

    // The engine's tuning of a crowd made by dtCrowd::init for `maxAgents` agents of up to
    // `maxRadius` metres: a neighbour grid of wider cells. False when out of memory.
    static bool widenNeighbourGrid(dtCrowd& crowd, int maxAgents, float maxRadius);

    // Engine use (NavMeshAgent, benchmarks).
    dtCrowd* crowd() const { return mCrowd; }
    dtNavMeshQuery* query() const { return mQuery; }
    std::size_t agentCount() const { return mAgents.size(); }
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);

private:
    void freeCrowd();

    Scene& mScene;
    std::optional<NavMeshBuildInput> mInput;
    std::optional<NavBuildSettings> mSettings;
    std::string mCacheDir;
    std::unique_ptr<NavMesh> mMesh;
    dtNavMeshQuery* mQuery = nullptr;
    dtCrowd* mCrowd = nullptr;
    std::vector<NavMeshAgent*> mAgents; // registered while enabled; they remove themselves
    int mMaxAgents = 512;
    int mBakeThreads = 0;
    bool mTriedFirstBake = false;
    bool mBakeRequested = false;
    bool mFromCache = false;
    double mBakeSeconds = 0;
};

} // namespace sl
