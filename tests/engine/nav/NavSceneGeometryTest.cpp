/*
 * Checks how the navigation system turns a level's colliders into bake input when no test geometry
 * is supplied. One scene mixes colliders that should count with others that should not, and the
 * gathered boxes, vertices and triangles are compared with values worked out by hand. The same
 * scene is then baked by running a frame, and an agent plans across it, which ties the gathered
 * data to real paths. A second scene shows that one broken collider does not spoil the rest.
 */
#include "NavFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/TerrainCollider.h"

using namespace sl;
using navtest::NavScene;

namespace {
// Takes the full size, while the gathered boxes hold half extents. The returned reference lets a
// caller turn the collider into a trigger, disable it or reach its object.
BoxCollider& box(Scene& s, const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject& o = s.createObject(name);
    o.transform().setPosition(at);
    BoxCollider& b = o.addComponent<BoxCollider>();
    b.size = size;
    return b;
}
} // namespace

// Only static, solid, enabled colliders of active objects count.
TEST_F(NavScene, GathersTheStaticCollidersOfTheLevel) {
    box(scene, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    // Spans x = -10 to 6, leaving a 4 m gap on the ground's +x side.
    BoxCollider& wall = box(scene, "Wall", {-2, 1.5f, 0}, {16, 3, 0.5f});
    box(scene, "Zone", {0, 1, 5}, {2, 2, 2}).isTrigger = true;
    box(scene, "Crate", {5, 0.5f, 5}, {1, 1, 1}).object().addComponent<RigidBody>();
    box(scene, "Off", {5, 0.5f, -5}, {1, 1, 1}).setEnabled(false);
    // A child of a body moves with it: not static either.
    SceneObject& cart = scene.createObject("Cart");
    cart.addComponent<RigidBody>();
    SceneObject& wheel = scene.createObject("Wheel", &cart.transform());
    wheel.addComponent<BoxCollider>();

    SceneObject& rampObj = scene.createObject("Ramp");
    rampObj.transform().setPosition({20, 0, 0});
    MeshCollider& ramp = rampObj.addComponent<MeshCollider>();
    ramp.vertices = {{0, 0, 0}, {4, 2, 0}, {4, 2, 3}, {0, 0, 3}};
    ramp.triangles = {0, 1, 2, 0, 2, 3};

    SceneObject& hills = scene.createObject("Hills");
    hills.transform().setPosition({-30, 0, -30});
    Terrain& t = hills.addComponent<Terrain>();
    t.size = {10, 4, 10};
    t.heightResolution = 3;
    // Samples are fractions of the terrain's height: the centre one becomes 0.5 * 4 = 2 m.
    t.heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
    hills.addComponent<TerrainCollider>();

    const NavMeshBuildInput in = nav.gatherSceneGeometry();
    // Only Ground and Wall remain, and the index checks below rely on their creation order.
    ASSERT_EQ(in.boxes.size(), 2u);
    EXPECT_EQ(in.boxes[0].center, glm::vec3(0, -0.5f, 0));
    EXPECT_EQ(in.boxes[0].halfExtents, glm::vec3(10, 0.5f, 10));
    EXPECT_EQ(in.boxes[1].halfExtents, glm::vec3(8, 1.5f, 0.25f));
    // The ramp gives 2 triangles, 6 indices. The 3 x 3 terrain samples form 2 x 2 cells of two
    // triangles each, so 8 triangles of 3 indices.
    ASSERT_EQ(in.triangles.size(), 6u + 8u * 3u);
    EXPECT_EQ(in.vertices[1], glm::vec3(24, 2, 0)); // ramp, placed by its transform
    // The ramp's 4 vertices come first, then the terrain's 9, whose centre is number 4. It lies 5
    // m into the 10 m tile from -30, hence -25 on both axes.
    EXPECT_EQ(in.vertices[4 + 4], glm::vec3(-25, 2, -25)); // terrain centre sample
    std::string why;
    EXPECT_TRUE(in.validate(why)) << why;

    // The top of the ground box is the floor; the wall blocks it; the crate does not.
    NavMeshAgent& a = agent({0, 0, -5});
    // No build input was set, so this frame's bake has to gather the scene itself.
    frames(1);
    ASSERT_TRUE(nav.baked());
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.25f);
    const auto nearCrate = nav.samplePosition({5, 0, 5}, 1.0f);
    ASSERT_TRUE(nearCrate.has_value());
    // A hole around the crate would push the nearest point sideways; staying within 1 cm shows the
    // floor runs on beneath it.
    EXPECT_NEAR(nearCrate->x, 5.0f, 0.01f);
    EXPECT_NEAR(nearCrate->z, 5.0f, 0.01f);
    EXPECT_NEAR(nearCrate->y, 0.0f, 0.25f) << "y " << nearCrate->y;
    ASSERT_TRUE(a.setDestination({0, 0, 5}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
    EXPECT_GT(a.remainingDistance(), 16.0f);

    // Scaling and turning the wall's object moves its footprint with it.
    wall.object().transform().setLocalScale({0.5f, 1, 1});
    const NavMeshBuildInput scaled = nav.gatherSceneGeometry();
    // The 16 m wall at half scale is 8 m long, so its half extent is 4. The other axes keep their
    // values.
    EXPECT_EQ(scaled.boxes[1].halfExtents, glm::vec3(4, 1.5f, 0.25f));
}

TEST_F(NavScene, BadColliderDataIsSkippedWithALogLine) {
    box(scene, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& m = scene.createObject("Broken");
    MeshCollider& mesh = m.addComponent<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}};
    mesh.triangles = {0, 1, 7};
    const NavMeshBuildInput in = nav.gatherSceneGeometry();
    EXPECT_TRUE(in.triangles.empty());
    // Counted before the next frame, because that frame's bake gathers the colliders again.
    EXPECT_EQ(logLinesWith("/Broken"), 1);
    frames(1);
    EXPECT_TRUE(nav.baked());
}
