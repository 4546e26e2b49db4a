// Bullets in flight: 500 live bullets of one player gun advanced for one frame among the
// sandbox's colliders (one ray segment each, hits handled), against plain Bullet rayTest calls
// in Bullet's own collision world (btDbvtBroadphase) of the same shapes and poses, on
// the same 500 segments; and the heap allocations of such a frame once the bullets are pooled.
//   weapons_bullets_500_overhead: R ratio (target <= 1.3)
//   weapons_bullets_500_allocations: N count (target <= 0)
#include "AllocationCounter.h"
#include "game/GameComponents.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/LevelLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>


namespace {

constexpr int kBullets = 500;
constexpr float kFrame = 1.0f / 60;

struct Range {
    sl::Runtime runtime;
    sl::Scene scene{runtime};
    game::RaycastWeapon* gun = nullptr;
    std::vector<game::Bullet> start; // the bullets as each measured frame begins
    struct Segment {
        btVector3 from, to;
    };
    std::vector<Segment> segments;

    // Bullet's own collision world (btDbvtBroadphase) holding the engine world's solid objects,
    // the same shapes at the same poses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld plain{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btCollisionObject>> copies;

    ~Range() {
        for (auto& o : copies) plain.removeCollisionObject(o.get());
    }

    Range() {
        sl::EngineServices::provide(runtime);
        sl::EngineComponents::registerAll();
        game::GameComponents::registerAll();
        sl::LoadError err;
        if (!sl::LevelLoader::loadLevel(scene, "levels/sandbox.json", err) ||
            !sl::LevelLoader::loadPrefab(scene, "prefabs/rifle.json", nullptr, err)) {
            std::fprintf(stderr, "%s\n", err.text().c_str());
            std::exit(1);
        }
        for (int i = 0; i < 3; ++i) scene.tick(kFrame);
        gun = scene.find("/Rifle")->getComponent<game::RaycastWeapon>();
        // Bullets all over the sandbox and the range, at body heights, flying level-ish in every
        // direction, some of them about to meet a block, a wall, the ground or a target.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> x(-40, 80), z(-40, 60), h(0.3f, 6), u(0, 1), age(0, 2);
        for (int i = 0; i < kBullets; ++i) {
            game::Bullet b;
            b.initialposition = {x(rng), h(rng), z(rng)};
            const float a = u(rng) * 6.2831853f;
            b.initialVelocity = glm::normalize(glm::vec3(std::cos(a), (u(rng) - 0.6f) * 0.2f, std::sin(a))) * gun->bulletSpeed;
            b.time = age(rng) * 0.05f;
            start.push_back(b);
        }
        for (const game::Bullet& b : start) {
            game::Bullet n = b;
            const glm::vec3 p0 = gun->GetPosition(n);
            n.time += kFrame;
            const glm::vec3 p1 = gun->GetPosition(n);
            segments.push_back({btVector3(p0.x, p0.y, p0.z), btVector3(p1.x, p1.y, p1.z)});
        }
        gun->bullets.reserve(kBullets);
        const btCollisionObjectArray& objects = scene.system<sl::PhysicsWorld>().bulletWorld().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue; // triggers: rays pass
            auto c = std::make_unique<btCollisionObject>();
            c->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
            c->setWorldTransform(o->getWorldTransform());
            plain.addCollisionObject(c.get());
            copies.push_back(std::move(c));
        }
        plain.updateAabbs();
    }

    // One frame of the gun's bullets from the same starting state (no shots: the trigger is up).
    void gunFrame() {
        gun->bullets.assign(start.begin(), start.end());
        gun->SimulateBullet(kFrame);
        gun->DestroyBullet();
    }
};

Range& range() {
    static Range r;
    return r;
}

std::size_t gSink = 0;

struct RawClosest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

void rawFrame() {
    Range& r = range();
    for (const auto& s : r.segments) {
        RawClosest cb(s.from, s.to);
        r.plain.rayTest(s.from, s.to, cb);
        gSink += cb.hasHit();
    }
}

void BM_GunFrame500(benchmark::State& s) {
    for (auto _ : s) range().gunFrame();
}
void BM_RawSegments500(benchmark::State& s) {
    for (auto _ : s) rawFrame();
}
BENCHMARK(BM_GunFrame500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSegments500)->Unit(benchmark::kMicrosecond);

template <class F>
double nsPer(F&& f, int rounds) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Range& r = range();
    for (int i = 0; i < 20; ++i) r.gunFrame(); // warm: emitters, delayed calls, caches
    int hits = 0;
    r.gunFrame();
    hits = kBullets - int(r.gun->bullets.size());

    double bestGun = 1e30, bestRaw = 1e30;
    for (int round = 0; round < 9; ++round) {
        bestRaw = std::min(bestRaw, nsPer(rawFrame, 40));
        bestGun = std::min(bestGun, nsPer([&] { r.gunFrame(); }, 40));
    }
    const std::size_t before = AllocationCounter::allocations();
    const int frames = 100;
    for (int i = 0; i < frames; ++i) r.gunFrame();
    const std::size_t allocs = (AllocationCounter::allocations() - before + frames - 1) / frames;

    std::printf("weapons_bullets_500_overhead: %.3f ratio (target <= 1.3)\n", bestGun / bestRaw);
    std::printf("weapons_bullets_500_ns_per_bullet: %.0f ns (plain Bullet segment %.0f ns; %d of %d bullets hit)\n",
                bestGun / kBullets, bestRaw / kBullets, hits, kBullets);
    std::printf("weapons_bullets_500_allocations: %zu count (target <= 0)\n", allocs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "(checksum %zu)\n", gSink);
    return 0;
}
