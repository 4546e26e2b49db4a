/*
 * Drives particle, trail and mesh-building code and checks it by counts, points and vertex
 * positions, with no GL context made here. The scene tests build objects in a TestScene, advance
 * it with tick(seconds) and read back what the components and the RenderSystem hold. Steps within
 * a test build on each other, as ages, counts and enabled states carry over from one check to the
 * next. The mesh test works on plain data without a scene.
 */
#include "engine/render/MeshBuilder.h"
#include "tests/support/TestScene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace sl;

TEST(ParticleSystem, EmitsWithinCapLivesItsLifetimeAndFreezesAtTimeScaleZero) {
    sltest::TestScene s;
    SceneObject& o = s.createObject("Fx");
    o.transform().setEulerAngles({0, 90, 0}); // forward = +x
    auto& p = o.addComponent<ParticleSystem>();
    p.maxParticles = 10;
    p.startLifetime = 0.5f;
    p.lifetimeJitter = 0;
    p.coneAngle = 10;
    // Asking for 25 with room for 10 fills the system to its cap and drops the rest.
    p.emit(25);
    EXPECT_EQ(p.particleCount(), 10);
    // A negative count neither adds nor removes particles.
    p.emit(-3);
    EXPECT_EQ(p.particleCount(), 10);
    p.clear();
    // The system was just cleared, so a count of 0 after this emit means that nothing was
    // accepted.
    p.startSpeed = NAN;
    p.emit(5);
    EXPECT_EQ(p.particleCount(), 0) << "a NaN speed would poison every particle";
    p.startSpeed = 3;
    p.emit(25);
    s.tick(0.1f);
    // At speed 3, 0.1 s carries a particle 0.3 along its direction. Even 10 degrees off the axis
    // that leaves about 0.295 on x, above the 0.2 asked for.
    for (const auto& q : p.particles()) EXPECT_GT(q.position.x, 0.2f); // moving along forward
    s.time().setTimeScale(0);
    // Ten ticks make 1 s, twice the lifetime, so the particles survive only if they age by scaled
    // time.
    for (int i = 0; i < 10; ++i) s.tick(0.1f);
    EXPECT_EQ(p.particleCount(), 10);
    s.time().setTimeScale(1);
    // With the 0.1 s before the freeze these five ticks bring the age to 0.6 s, past the 0.5 s
    // lifetime.
    for (int i = 0; i < 5; ++i) s.tick(0.1f);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST(TrailRenderer, KeepsRecentPointsOnly) {
    sltest::TestScene s;
    SceneObject& o = s.createObject("Bullet");
    auto& t = o.addComponent<TrailRenderer>();
    t.time = 0.1f;
    for (int i = 0; i < 5; ++i) {
        o.transform().setPosition({0, 0, float(i)});
        s.tick(0.03f);
    }
    // Points from the last 0.1 s: the frames at 0.09, 0.12, 0.15 (and the boundary one).
    EXPECT_GE(t.points().size(), 3u);
    // The first point is 0.12 s old by the last tick, so a fifth point here would mean that old
    // ones do not expire.
    EXPECT_LE(t.points().size(), 4u);
    EXPECT_FLOAT_EQ(t.points().back().position.z, 4.0f);
    o.transform().setPosition({0, 0, NAN});
    s.tick(0.03f);
    EXPECT_FLOAT_EQ(t.points().back().position.z, 4.0f) << "a non-finite position is not recorded";
}

TEST(RenderSystem, DrivesOnlyTheEffectsThatAreEnabledAndActive) {
    sltest::TestScene s;
    SceneObject& a = s.createObject("A");
    SceneObject& b = s.createObject("B");
    SceneObject& c = s.createObject("C", &b.transform());
    auto& pa = a.addComponent<ParticleSystem>();
    auto& pc = c.addComponent<ParticleSystem>();
    auto& tc = c.addComponent<TrailRenderer>();
    RenderSystem& rs = s.system<RenderSystem>();
    EXPECT_EQ(rs.particleSystemCount(), 2u);
    EXPECT_EQ(rs.trailCount(), 1u);
    b.setActive(false); // a parent going inactive takes its children's effects out
    EXPECT_EQ(rs.particleSystemCount(), 1u);
    EXPECT_EQ(rs.trailCount(), 0u);
    pa.emissionRate = 100;
    pa.play();
    // Both systems play at the same rate, so the inactive parent is what keeps this one at zero.
    pc.emissionRate = 100;
    pc.play();
    s.tick(0.1f);
    EXPECT_GT(pa.particleCount(), 0);
    EXPECT_EQ(pc.particleCount(), 0) << "an inactive effect is not simulated";
    EXPECT_TRUE(tc.points().empty());
    b.setActive(true);
    pa.setEnabled(false);
    s.tick(0.1f);
    EXPECT_GT(pc.particleCount(), 0);
    EXPECT_EQ(rs.particleSystemCount(), 1u);
    s.destroy(c);
    // pa is still disabled here, so a count of zero shows that c's effects have gone.
    s.tick(0.1f);
    EXPECT_EQ(rs.particleSystemCount(), 0u) << "a destroyed effect leaves the list before it is freed";
    EXPECT_EQ(rs.trailCount(), 0u);
    pa.setEnabled(true);
    EXPECT_EQ(rs.particleSystemCount(), 1u);
}

TEST(MeshBuilder, PrimitivesHaveUnitSizesAndHeightFieldChecksInput) {
    struct Case {
        const char* name;
        glm::vec3 size;
    } cases[] = {{"box", {1, 1, 1}}, {"sphere", {1, 1, 1}}, {"capsule", {1, 2, 1}}, {"cylinder", {1, 2, 1}},
                 {"plane", {10, 0, 10}}};
    for (const Case& c : cases) {
        MeshData m;
        ASSERT_TRUE(MeshBuilder::primitive(c.name, m)) << c.name;
        glm::vec3 lo, hi;
        m.bounds(lo, hi);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(hi[i] - lo[i], c.size[i], 0.02f) << c.name << " axis " << i;
        // An index past the vertex array would make a draw read outside the mesh.
        for (auto idx : m.indices) ASSERT_LT(idx, m.vertices.size());
    }
    MeshData none;
    EXPECT_FALSE(MeshBuilder::primitive("teapot", none));
    // Four samples form a 2 x 2 grid, one cell of two triangles. Sample 1 has height 1, which the
    // size's y of 10 turns into 10. A resolution of 3 would need nine samples.
    std::vector<float> h{0, 1, 0.5f, NAN};
    MeshData hf = MeshBuilder::heightField(h, 2, {4, 10, 4});
    EXPECT_EQ(hf.triangleCount(), 2u);
    EXPECT_FLOAT_EQ(hf.vertices[1].position.y, 10.0f);
    EXPECT_FLOAT_EQ(hf.vertices[3].position.y, 0.0f) << "NaN height reads as 0";
    EXPECT_TRUE(MeshBuilder::heightField(h, 3, {4, 10, 4}).vertices.empty()) << "too few samples";
}
