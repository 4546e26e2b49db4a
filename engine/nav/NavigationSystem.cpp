/*
 * Owns the navigation mesh together with the Detour query and crowd that point into it, and
 * replaces the three as a set. A bake takes its geometry and settings from explicit overrides or
 * from the scene, tries the disk cache, builds on a miss, and swaps the results in only after
 * everything has succeeded. Agents are listed whether or not a mesh exists and join the crowd when
 * there is one. Each frame beginFrame may bake, and animate then steps the crowd between two
 * passes over the agents.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

// The static geometry comes from the physics module's colliders once that module is built.
#if __has_include("engine/physics/RigidBody.cpp") && __has_include("engine/physics/BoxCollider.h")
#define SL_NAV_GATHER_COLLIDERS 1
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#endif

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>

namespace sl {

NavigationSystem::NavigationSystem(Scene& scene) : mScene(scene), mCacheDir(NavMeshCache::defaultDirectory()) {}

NavigationSystem::~NavigationSystem() {
    // Agents are freed before the systems; any still listed only lose their back-pointer.
    for (NavMeshAgent* a : mAgents) {
        a->mSystem = nullptr;
        a->mIndex = -1;
    }
    // The query and crowd hold pointers into the mesh, so they go here, while mMesh is still
    // alive; members are destroyed after this body.
    freeCrowd();
}

// Detour's free functions accept null and the pointers are reset, so this also works before the
// first bake and when called twice.
void NavigationSystem::freeCrowd() {
    dtFreeCrowd(mCrowd);
    mCrowd = nullptr;
    dtFreeNavMeshQuery(mQuery);
    mQuery = nullptr;
}

void NavigationSystem::setBuildInput(NavMeshBuildInput input) { mInput = std::move(input); }
void NavigationSystem::clearBuildInput() { mInput.reset(); }
void NavigationSystem::setSettings(const NavBuildSettings& settings) { mSettings = settings; }

namespace {
template <class T>
T* findInScene(const Scene& scene) {
    for (SceneObject* r : scene.roots())
        if (T* c = r->getComponentInChildren<T>(true)) return c;
    return nullptr;
}
} // namespace

// An explicit override wins, then the first component found in root order, then the built-in
// defaults.
NavBuildSettings NavigationSystem::settings() const {
    if (mSettings) return *mSettings;
    if (const NavMeshSettings* s = findInScene<NavMeshSettings>(mScene)) return s->settings;
    return {};
}

void NavigationSystem::beginFrame() {
    if (mBakeRequested || (!mTriedFirstBake && !mMesh)) {
        // Both flags change before the bake, so a failing one is not repeated every frame; another
        // attempt needs requestBake or a direct call.
        mTriedFirstBake = true;
        mBakeRequested = false;
        bake();
    }
}

// Detour sizes its neighbour grid's cells at three agent radii, so that an agent's query for
// neighbours (twelve radii each way) hashes some eighty cells, most of them empty. Cells
// three times as wide cover about the same ground with a ninth of the lookups and fewer
// copies of each agent; the neighbours found are the same ones (the grid only gathers
// candidates, which are then kept by distance), except in a crowd so dense that more than
// Detour's 32 candidates stand within reach, where it keeps the first 32 it meets either way.
// Detour's init does not free a grid's earlier storage, so the grid is made anew in place.
bool NavigationSystem::widenNeighbourGrid(dtCrowd& crowd, int maxAgents, float maxRadius) {
    auto* grid = const_cast<dtProximityGrid*>(crowd.getGrid());
    // Rebuilding at the same address keeps the crowd's own pointer to the grid valid, and the
    // crowd still frees it as usual.
    grid->~dtProximityGrid();
    new (grid) dtProximityGrid();
    // For a maximum radius of 0.5 m the cells are 4.5 m wide instead of 1.5 m. The pool holds four
    // entries per agent, 2048 for 512 agents.
    return grid->init(maxAgents * 4, maxRadius * 9.0f);
}

// Works on local objects until the swap near the end, so each early return leaves the current
// mesh, crowd and agents as they were.
bool NavigationSystem::bake() {
    const auto t0 = std::chrono::steady_clock::now();
    const NavBuildSettings s = settings();
    const NavMeshBuildInput gathered = mInput ? NavMeshBuildInput{} : gatherSceneGeometry();
    // A reference avoids copying the stored input; gathered is a named local so that it outlives
    // every use of the reference.
    const NavMeshBuildInput& input = mInput ? *mInput : gathered;
    std::string error;
    if (!s.validate(error) || !input.validate(error)) {
        Log::write("navigation: cannot bake " + mScene.name + ": " + error);
        return false;
    }
    // The key covers geometry and settings, so a change to either looks up a different file
    // instead of reusing a stale mesh.
    const std::uint64_t key = input.hash(s);
    const NavMeshCache cache(mCacheDir);
    std::vector<unsigned char> data;
    std::unique_ptr<NavMesh> mesh;
    bool fromCache = false;
    if (cache.load(key, data)) {
        // Bytes that pass the cache's checksum can still be refused here; mesh then stays null and
        // the build below runs as on a miss.
        mesh = NavMesh::fromData(std::move(data), error);
        fromCache = mesh != nullptr;
        if (!mesh) Log::write("navigation: cached mesh refused (" + error + "), baking again");
    }
    if (!mesh) {
        NavMeshBuilder::Options options;
        options.threads = mBakeThreads;
        if (!NavMeshBuilder::build(input, s, options, data, error)) {
            Log::write("navigation: cannot bake " + mScene.name + ": " + error);
            return false;
        }
        // Detour links the tiles inside the bytes it loads, so the cache gets the packed copy.
        mesh = NavMesh::fromData(data, error);
        if (!mesh) {
            Log::write("navigation: cannot load the baked mesh: " + error);
            return false;
        }
        // The result is ignored on purpose: a failed store only means that a later run has to bake
        // again.
        cache.store(key, data);
    }

    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    // A level baked for 0.3 m agents still gets a crowd that accepts radii up to 0.5 m.
    const float maxRadius = std::max(s.agentRadius, 0.5f);
    // The chain stops at the first failure, and the free calls below accept null, so one branch
    // cleans up after any step. Widening comes last because it replaces the grid that the crowd's
    // init creates.
    if (!query || dtStatusFailed(query->init(&mesh->detour(), 4096)) || !crowd ||
        !crowd->init(mMaxAgents, maxRadius, &mesh->detour()) || !widenNeighbourGrid(*crowd, mMaxAgents, maxRadius)) {
        dtFreeNavMeshQuery(query);
        dtFreeCrowd(crowd);
        Log::write("navigation: out of memory for the crowd");
        return false;
    }
    // Old indices mean nothing in the new crowd, so they are cleared first. The old crowd and
    // query are freed before mMesh is replaced because they point into the old mesh. Moving the
    // unique_ptr leaves the new NavMesh at the same address, so the new query and crowd stay
    // valid.
    for (NavMeshAgent* a : mAgents) a->mIndex = -1;
    freeCrowd();
    mMesh = std::move(mesh);
    mQuery = query;
    mCrowd = crowd;
    mFromCache = fromCache;
    // Joining has to wait until mCrowd and mQuery are the new ones.
    for (NavMeshAgent* a : mAgents) a->join();
    mBakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

// Adding an agent twice lists it once. Before the first bake it is only listed, and the bake's
// final loop joins it.
void NavigationSystem::addAgent(NavMeshAgent& a) {
    if (std::find(mAgents.begin(), mAgents.end(), &a) == mAgents.end()) mAgents.push_back(&a);
    if (mCrowd) a.join();
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
    a.leave();
    mAgents.erase(std::remove(mAgents.begin(), mAgents.end(), &a), mAgents.end());
}

void NavigationSystem::animate(float dt) {
    if (!mCrowd || dt <= 0.0f || !std::isfinite(dt)) return;
    // Agents must not be added or removed during these loops, since that would invalidate the
    // iteration over mAgents.
    for (NavMeshAgent* a : mAgents) a->beforeCrowdUpdate();
    mCrowd->update(dt, nullptr);
    for (NavMeshAgent* a : mAgents) a->afterCrowdUpdate(dt);
}

std::optional<glm::vec3> NavigationSystem::samplePosition(const glm::vec3& p, float maxDistance) const {
    // Writing the test as !(maxDistance >= 0) also rejects NaN.
    if (!mQuery || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !(maxDistance >= 0.0f))
        return std::nullopt;
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when nothing lies in the box, so both are
    // tested.
    if (dtStatusFailed(mQuery->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) || !ref) return std::nullopt;
    const glm::vec3 q(nearest[0], nearest[1], nearest[2]);
    // The search box reaches further at its corners than maxDistance. With 2 m, a point offset by
    // 1.5 m on each axis is inside the box but about 2.6 m away, so it is refused.
    if (glm::length(q - p) > maxDistance) return std::nullopt;
    return q;
}

NavMeshBuildInput NavigationSystem::gatherSceneGeometry() const {
    NavMeshBuildInput in;
#ifdef SL_NAV_GATHER_COLLIDERS
    std::vector<Collider*> colliders;
    for (SceneObject* r : mScene.roots()) r->getComponentsInChildren<Collider>(colliders, false);
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || c->isTrigger) continue;
        if (c->object().getComponentInParent<RigidBody>()) continue;
        Transform& t = c->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            // addBox gets half extents: size (2, -4, 1) at scale (1, 1, 3) gives (1, 2, 1.5). The
            // absolute values keep mirrored boxes from producing negative extents.
            const glm::vec3 scale = glm::abs(t.lossyScale());
            in.addBox(t.transformPoint(box->center), 0.5f * glm::abs(box->size) * scale, t.rotation());
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            if (mesh->triangles.size() % 3 != 0) {
                Log::write("navigation: skipping " + c->object().path() + ": MeshCollider triangle count is not a multiple of 3");
                continue;
            }
            bool ok = true;
            // One bad index drops the whole collider, as the triangles are handed on together.
            for (int i : mesh->triangles) ok = ok && i >= 0 && std::size_t(i) < mesh->vertices.size();
            if (!ok) {
                Log::write("navigation: skipping " + c->object().path() + ": MeshCollider index out of range");
                continue;
            }
            in.addMesh(mesh->vertices, mesh->triangles, t.localToWorldMatrix());
        } else if (dynamic_cast<TerrainCollider*>(c)) {
            const Terrain* terrain = c->object().getComponent<Terrain>();
            if (!terrain || !terrain->heightsValid()) {
                Log::write("navigation: skipping " + c->object().path() + ": TerrainCollider without valid Terrain heights");
                continue;
            }
            const int n = terrain->heightResolution;
            // Only the object's position is applied to terrain; its rotation and scale are not.
            // Samples span the full size: with n = 3 and size.x = 100 they lie at 0, 50 and 100.
            const glm::vec3 origin = t.position();
            // Earlier colliders may already have added vertices, so this terrain's indices start
            // from the current count.
            const int base = int(in.vertices.size());
            for (int z = 0; z < n; ++z)
                for (int x = 0; x < n; ++x)
                    in.vertices.push_back(origin + glm::vec3(terrain->size.x * float(x) / float(n - 1),
                                                             terrain->size.y * terrain->heights[std::size_t(z * n + x)],
                                                             terrain->size.z * float(z) / float(n - 1)));
            for (int z = 0; z + 1 < n; ++z)
                for (int x = 0; x + 1 < n; ++x) {
                    // With base 0 and n = 3 the first cell has corners 0, 1, 3 and 4 and yields
                    // triangles (0, 3, 1) and (1, 3, 4), both wound to face up.
                    const int a = base + z * n + x, b = a + 1, c2 = a + n, d = c2 + 1;
                    in.triangles.insert(in.triangles.end(), {a, c2, b, b, c2, d});
                }
        }
    }
#endif
    return in;
}

} // namespace sl
