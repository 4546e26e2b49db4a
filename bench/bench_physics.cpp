// Ray and sphere-overlap cost through the engine's query API against plain Bullet: a level of
// 3,000 static boxes, built once as the engine's scene and once as Bullet's own btCollisionWorld
// with a btDbvtBroadphase from the same shapes and poses. Steps against a plain
// btDiscreteDynamicsWorld of the same bodies. Each `_overhead` line is followed by its baseline.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Level {
    sl::Runtime runtime;
    std::unique_ptr<sl::Scene> scene;
    // Points into scene, which owns the system, and is valid for as long as the scene lives.
    sl::PhysicsWorld* world = nullptr;
    struct Ray {
        glm::vec3 origin, dir;
    };
    std::vector<Ray> rays;
    std::vector<glm::vec3> spheres;

    // The same boxes in Bullet's own collision world, each object's layer in its user index.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld plain{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    void addPlain(const glm::vec3& pos, float yawDegrees, const glm::vec3& size, int layer) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(yawDegrees)), btVector3(pos.x, pos.y, pos.z)));
        o->setUserIndex(layer);
        plain.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        objects.push_back(std::move(o));
    }
    ~Level() {
        for (auto& o : objects) plain.removeCollisionObject(o.get());
    }

    Level() {
        scene = std::make_unique<sl::Scene>(runtime);
        world = &scene->system<sl::PhysicsWorld>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xz(-150, 150), h(0.5f, 8), w(0.5f, 6), y01(0, 1);
        for (int i = 0; i < 3000; ++i) {
            sl::SceneObject& o = scene->createObject("Box" + std::to_string(i));
            const glm::vec3 size(w(rng), h(rng), w(rng));
            const glm::vec3 pos(xz(rng), size.y * 0.5f, xz(rng));
            const float yaw = y01(rng) * 90;
            o.transform().setPosition(pos);
            o.transform().setEulerAngles({0, yaw, 0});
            o.addComponent<sl::BoxCollider>().size = size;
            if (i % 10 == 0) o.setLayer(9); // cover points, as the enemies' sensors look for them
            addPlain(pos, yaw, size, o.layer());
        }
        world->flush();
        plain.updateAabbs();
        for (int i = 0; i < 4096; ++i) {
            // Aim rays from about head height, mostly level, in every direction.
            const float a = y01(rng) * 6.2831853f;
            const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), (y01(rng) - 0.7f) * 0.3f, std::sin(a)));
            rays.push_back({{xz(rng), 1.6f, xz(rng)}, dir});
            spheres.push_back({xz(rng), 1.0f, xz(rng)});
        }
    }
};

// Built on the first call and shared by all queries. main() calls it up front so that creating
// 3,000 boxes does not land in a timed round.
Level& level() {
    static Level l;
    return l;
}

// Sums the result of every query and is printed at the end, so the compiler cannot drop the calls
// as unused.
std::size_t gSink = 0;

void apiRays(float length, int n, int offset) {
    Level& l = level();
    sl::RaycastHit hit;
    for (int i = 0; i < n; ++i) {
        // There are 4,096 samples, a power of two, so the mask wraps the index cheaply: 4096
        // becomes 0 again. The raw functions index the same way, so both sides ask the same
        // questions.
        const auto& r = l.rays[(i + offset) & 4095];
        gSink += l.world->raycast(r.origin, r.dir, length, hit);
    }
}

// Bullet's own closest-hit callback, taking every object (the engine stamps its proxies' filter
// fields with layers, which Bullet's default filter would misread).
struct RawClosest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

void castRays(btCollisionWorld& w, float length, int n, int offset) {
    Level& l = level();
    for (int i = 0; i < n; ++i) {
        const auto& r = l.rays[(i + offset) & 4095];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const glm::vec3 e = r.origin + r.dir * length;
        const btVector3 to(e.x, e.y, e.z);
        RawClosest cb(from, to);
        w.rayTest(from, to, cb);
        gSink += cb.hasHit();
    }
}
// Plain Bullet: the same rays in Bullet's own world of the same boxes.
void rawRays(float length, int n, int offset) { castRays(level().plain, length, n, offset); }
// Bullet's ray test on the engine's world (its broadphase), for the merged-geometry detail.
void engineWorldRays(float length, int n, int offset) { castRays(level().world->bulletWorld(), length, n, offset); }

// The candidates of a bounds query whose object is on one of the asked layers.
struct CountProxies : btBroadphaseAabbCallback {
    std::vector<const btBroadphaseProxy*>* out;
    sl::LayerMask mask = sl::LayerMask::all();
    bool process(const btBroadphaseProxy* p) override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (mask.contains(o->getUserIndex())) out->push_back(p);
        return true;
    }
};

// A global because headline() takes functions of the form (float, int, int), which leaves no room
// for a mask. main() changes it between headlines, and the last value also holds for the
// registered benchmarks.
sl::LayerMask gOverlapMask = sl::LayerMask::all();

void apiOverlaps(float radius, int n, int offset) {
    Level& l = level();
    // Bounds the result to 50 colliders per query and keeps the buffer itself off the heap.
    sl::Collider* buffer[50];
    for (int i = 0; i < n; ++i)
        gSink += l.world->overlapSphere(l.spheres[(i + offset) & 4095], radius, std::span<sl::Collider*>(buffer),
                                        gOverlapMask, sl::QueryTriggers::Collide);
}

// Plain Bullet: a bounds query of Bullet's own btDbvtBroadphase, keeping the candidates on the
// asked layers (no exact shape test: that is the engine's extra work).
void rawOverlaps(float radius, int n, int offset) {
    Level& l = level();
    btBroadphaseInterface* bp = &l.broadphase;
    static std::vector<const btBroadphaseProxy*> found;
    CountProxies cb;
    cb.out = &found;
    cb.mask = gOverlapMask;
    for (int i = 0; i < n; ++i) {
        found.clear();
        const glm::vec3 c = l.spheres[(i + offset) & 4095];
        bp->aabbTest(btVector3(c.x - radius, c.y - radius, c.z - radius), btVector3(c.x + radius, c.y + radius, c.z + radius),
                     cb);
        gSink += found.size();
    }
}

void BM_ApiRay17(benchmark::State& s) {
    int i = 0;
    // One query per iteration, with the offset moving on each time, so the run walks through the
    // samples instead of repeating the first.
    for (auto _ : s) apiRays(17, 1, i++);
}
void BM_RawRay17(benchmark::State& s) {
    int i = 0;
    for (auto _ : s) rawRays(17, 1, i++);
}
void BM_ApiRay1500(benchmark::State& s) {
    int i = 0;
    for (auto _ : s) apiRays(1500, 1, i++);
}
void BM_RawRay1500(benchmark::State& s) {
    int i = 0;
    for (auto _ : s) rawRays(1500, 1, i++);
}
void BM_ApiOverlap10(benchmark::State& s) {
    int i = 0;
    for (auto _ : s) apiOverlaps(10, 1, i++);
}
void BM_RawOverlap10(benchmark::State& s) {
    int i = 0;
    for (auto _ : s) rawOverlaps(10, 1, i++);
}
BENCHMARK(BM_ApiRay17);
BENCHMARK(BM_RawRay17);
BENCHMARK(BM_ApiRay1500);
BENCHMARK(BM_RawRay1500);
BENCHMARK(BM_ApiOverlap10);
BENCHMARK(BM_RawOverlap10);

// Nanoseconds per call, the best of several interleaved rounds so both sides see the same
// machine load.
template <class F>
double nsPer(F&& f, int n) {
    // Times the whole batch and divides, which spreads the cost of reading the clock over n calls.
    const auto t0 = std::chrono::steady_clock::now();
    f(n);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / n;
}

void headline(const char* name, float arg, void (*api)(float, int, int), void (*raw)(float, int, int), int n,
              double nsTarget, const char* baseline, bool ratioTarget = true) {
    double bestApi = 1e30, bestRaw = 1e30;
    for (int round = 0; round < 7; ++round) {
        bestRaw = std::min(bestRaw, nsPer([&](int k) { raw(arg, k, 0); }, n));
        bestApi = std::min(bestApi, nsPer([&](int k) { api(arg, k, 0); }, n));
    }
    if (ratioTarget) std::printf("physics_%s_overhead: %.3f ratio (target <= 1.2)\n", name, bestApi / bestRaw);
    else std::printf("physics_%s_overhead: %.3f ratio (for information)\n", name, bestApi / bestRaw);
    std::printf("physics_%s_ns: %.0f ns (target <= %.0f)\n", name, bestApi, nsTarget);
    std::printf("physics_%s_raw_ns: %.0f ns   baseline: %s\n", name, bestRaw, baseline);
}

// One fixed step of a level: 3,000 static boxes and 100 bodies falling and rolling among them.
double stepMicros() {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    sl::PhysicsWorld& w = scene.system<sl::PhysicsWorld>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> xz(-150, 150), h(0.5f, 8), sz(0.5f, 6), y01(0, 1);
    sl::SceneObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<sl::BoxCollider>().size = {400, 1, 400};
    for (int i = 0; i < 3000; ++i) {
        sl::SceneObject& o = scene.createObject("Box");
        const glm::vec3 size(sz(rng), h(rng), sz(rng));
        o.transform().setPosition({xz(rng), size.y * 0.5f, xz(rng)});
        o.addComponent<sl::BoxCollider>().size = size;
    }
    for (int i = 0; i < 100; ++i) {
        sl::SceneObject& o = scene.createObject("Ball");
        o.transform().setPosition({xz(rng), 10 + y01(rng) * 10, xz(rng)});
        o.addComponent<sl::SphereCollider>().radius = 0.4f;
        o.addComponent<sl::RigidBody>().setVelocity({y01(rng) * 4 - 2, 0, y01(rng) * 4 - 2});
    }
    for (int i = 0; i < 20; ++i) w.physicsStep(0.02f); // settle the broadphase
    const auto t0 = std::chrono::steady_clock::now();
    const int steps = 200;
    for (int i = 0; i < steps; ++i) w.physicsStep(0.02f);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
}

// ---- the step against raw Bullet ----
//
// 500 unit boxes on a static ground, once all at rest (asleep) and once falling onto it. The
// engine path is PhysicsWorld::physicsStep on a scene of BoxColliders and RigidBodies; its
// baseline is a plain btDiscreteDynamicsWorld (same broadphase, solver and shapes, AABBs of
// active objects only, static geometry asleep) stepped with stepSimulation(dt, 0), each body with a default motion
// state so that the simulated poses are read back as the engine writes them into transforms.
// Both sides step the same scene from the same start, so they do the same simulation work.

constexpr int kStepBoxes = 500;

glm::vec3 stepBoxPosition(int i, bool resting) {
    const int gx = i % 25, gz = (i / 25) % 20;
    const float x = float(gx) * 2.0f - 24.0f, z = float(gz) * 2.0f - 19.0f;
    return resting ? glm::vec3(x, 0.5f, z) : glm::vec3(x, 2.0f + float(i % 7) * 1.5f, z);
}

struct EngineStepScene {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    sl::PhysicsWorld& world;
    explicit EngineStepScene(bool resting) : world(scene.system<sl::PhysicsWorld>()) {
        sl::SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<sl::BoxCollider>().size = {200, 1, 200};
        for (int i = 0; i < kStepBoxes; ++i) {
            sl::SceneObject& o = scene.createObject("Box");
            o.transform().setPosition(stepBoxPosition(i, resting));
            o.addComponent<sl::BoxCollider>();
            o.addComponent<sl::RigidBody>();
        }
        world.flush();
    }
    void step() { world.physicsStep(0.02f); }
};

struct RawStepScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    explicit RawStepScene(bool resting) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // Static geometry asleep, as the engine keeps it: a sleeping body on it is not re-tested.
        ground.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&ground);
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kStepBoxes; ++i) {
            const glm::vec3 p = stepBoxPosition(i, resting);
            states.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z))));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, states.back().get(), &boxShape, inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~RawStepScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    void step() { world.stepSimulation(0.02f, 0); }
};

// Microseconds per step: the best of several rounds, each on a fresh scene that has first run
// `warmup` steps (to let the resting boxes fall asleep), timing the next `steps`.
template <class SceneT>
double stepCost(bool resting, int warmup, int steps, int rounds) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        SceneT s(resting);
        for (int i = 0; i < warmup; ++i) s.step();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) s.step();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / steps);
    }
    return best;
}

void stepHeadlines() {
    double engineRest = 1e30, rawRest = 1e30, engineFall = 1e30, rawFall = 1e30;
    for (int round = 0; round < 3; ++round) { // interleaved, so both sides see the same load
        rawRest = std::min(rawRest, stepCost<RawStepScene>(true, 200, 200, 1));
        engineRest = std::min(engineRest, stepCost<EngineStepScene>(true, 200, 200, 1));
        rawFall = std::min(rawFall, stepCost<RawStepScene>(false, 0, 75, 2));
        engineFall = std::min(engineFall, stepCost<EngineStepScene>(false, 0, 75, 2));
    }
    std::printf("physics_rest_overhead: %.3f ratio (target <= 1.3)\n", engineRest / rawRest);
    std::printf("physics_rest_step_us: %.1f us, plain btDiscreteDynamicsWorld (btDbvtBroadphase) %.1f us (500 boxes asleep on the ground)\n",
                engineRest, rawRest);
    std::printf("physics_fall_overhead: %.3f ratio (target <= 1.2)\n", engineFall / rawFall);
    std::printf("physics_fall_step_us: %.1f us, plain btDiscreteDynamicsWorld (btDbvtBroadphase) %.1f us (500 boxes falling onto the ground)\n",
                engineFall, rawFall);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    level();
    const char* rayBaseline = "btCollisionWorld::rayTest, closest hit, in Bullet's own world (btDbvtBroadphase) of the same boxes";
    headline("ray17", 17, apiRays, rawRays, 4096, 20000, rayBaseline);
    headline("ray1500", 1500, apiRays, rawRays, 4096, 100000, rayBaseline);
    // The sensors' query: two layers (player and cover), a tenth of the level's pieces.
    gOverlapMask = sl::LayerMask::of(9) | sl::LayerMask::of(10);
    const char* overlapBaseline = "btDbvtBroadphase::aabbTest of the sphere's bounds in Bullet's own world, candidates "
                                  "kept by layer, no exact shape test";
    headline("overlap10", 10, apiOverlaps, rawOverlaps, 4096, 20000, overlapBaseline);
    // Every layer: each candidate's shape is tested exactly, which the raw query does not do.
    gOverlapMask = sl::LayerMask::all();
    headline("overlap10_all_layers", 10, apiOverlaps, rawOverlaps, 4096, 20000, overlapBaseline, false);
    {
        // The same rays once the 3,000 boxes are merged into one mesh per layer, as levels are
        // at load; raw Bullet casts against the same merged world.
        double before = 1e30, after = 1e30, rawAfter = 1e30;
        for (int round = 0; round < 5; ++round) before = std::min(before, nsPer([&](int k) { apiRays(17, k, 0); }, 4096));
        level().world->mergeStaticGeometry();
        for (int round = 0; round < 5; ++round) {
            after = std::min(after, nsPer([&](int k) { apiRays(17, k, 0); }, 4096));
            rawAfter = std::min(rawAfter, nsPer([&](int k) { engineWorldRays(17, k, 0); }, 4096));
        }
        std::printf("physics_ray17_merged_ns: %.0f ns (target <= %.0f)\n", after, before);
        std::printf("physics_ray17_merged_detail: separate boxes %.0f ns, merged %.0f ns, Bullet's rayTest on the merged world %.0f ns\n",
                    before, after, rawAfter);
    }
    stepHeadlines();
    std::printf("physics_step_3000_static_100_bodies: %.0f us (target <= 4000)\n", stepMicros());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "(checksum %zu)\n", gSink);
    return 0;
}
