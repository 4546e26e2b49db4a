#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/terrain/Terrain.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>
#include <limits>

using namespace sltest;

namespace {

struct RayFixture : PhysicsFixture {
    // Along +z from the origin: a box on "Ignore Raycast" at 2, a trigger at 3, a box on layer 8
    // at 4, a wall on Default at 6; each 1 m deep.
    void SetUp() override {
        // Has to run first: it creates the scene that box() adds to, and it resets the layers,
        // which would undo a name set before it.
        PhysicsFixture::SetUp();
        Layers::setName(8, "Props");
        box("IgnoreMe", {0, 0, 2}, {1, 1, 1}).setLayer(Layers::kIgnoreRaycast);
        box("Volume", {0, 0, 3}, {1, 1, 1}, true);
        box("Prop", {0, 0, 4}, {1, 1, 1}).setLayer(8);
        box("Wall", {0, 0, 6}, {4, 4, 1});
    }
};

// The same level with its static pieces merged into one mesh per layer.
struct MergedRayFixture : RayFixture {
    void SetUp() override {
        RayFixture::SetUp();
        EXPECT_EQ(world().mergeStaticGeometry(), 3); // the trigger stays as it is
    }
};

void masksTriggersAndLengthsPickTheRightHit(PhysicsWorld& world) {
    struct Case {
        const char* what;
        LayerMask mask;
        QueryTriggers triggers;
        float length;
        const char* expected; // nullptr: no hit
    };
    const LayerMask def = PhysicsWorld::defaultRaycastLayers();
    const Case cases[] = {
        {"default mask skips Ignore Raycast and triggers", def, QueryTriggers::Ignore, 100, "Prop"},
        {"triggers on request", def, QueryTriggers::Collide, 100, "Volume"},
        {"an explicit all-layers mask includes Ignore Raycast", LayerMask::all(), QueryTriggers::Ignore, 100, "IgnoreMe"},
        {"only Default", LayerMask::of(0), QueryTriggers::Ignore, 100, "Wall"},
        {"too short to reach the wall", LayerMask::of(0), QueryTriggers::Ignore, 5, nullptr},
        {"empty mask", LayerMask{}, QueryTriggers::Collide, 100, nullptr},
        {"infinite length", LayerMask::of(0), QueryTriggers::Ignore, std::numeric_limits<float>::infinity(), "Wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = world.raycast({0, 0, 0}, {0, 0, 1}, c.length, hit, c.mask, c.triggers);
        ASSERT_EQ(got, c.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->object().name, c.expected);
        }
    }
}

} // namespace

TEST_F(RayFixture, MasksTriggersAndLengthsPickTheRightHit) { masksTriggersAndLengthsPickTheRightHit(world()); }
TEST_F(MergedRayFixture, MasksTriggersAndLengthsPickTheRightHit) { masksTriggersAndLengthsPickTheRightHit(world()); }

TEST_F(MergedRayFixture, HitRecordAndAllHits) {
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 10}, 100, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    std::vector<RaycastHit> all;
    ASSERT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, all, PhysicsWorld::defaultRaycastLayers(), QueryTriggers::Collide), 3);
    EXPECT_EQ(all[0].collider->object().name, "Volume");
    EXPECT_EQ(all[1].collider->object().name, "Prop");
    EXPECT_EQ(all[2].collider->object().name, "Wall");
}

TEST_F(PhysicsFixture, MergedStaticPiecesReportThemselvesAndLeaveWhenTheyChange) {
    SceneObject& g = ground();
    g.tag = "Ground";
    SceneObject& a = box("A", {0, 1, 0}, {2, 2, 2});
    SceneObject& b = box("B", {10, 1, 0}, {2, 2, 2});
    b.tag = "Hide";
    box("C", {20, 1, 0}, {2, 2, 2});
    EXPECT_EQ(world().mergeStaticGeometry(), 4);
    EXPECT_EQ(world().mergedPieceCount(), 4u);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(&hit.collider->object(), &b);
    EXPECT_EQ(hit.collider->object().tag, "Hide");
    ASSERT_TRUE(world().raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(&hit.collider->object(), &g);
    // Overlaps test each piece's own shape: a sphere inside a box finds it; one near a
    // corner, inside its bounds but off the box, does not.
    std::vector<Collider*> found;
    world().overlapSphere({0, 1, 0}, 0.2f, found, LayerMask::all());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->object(), &a);
    found.clear();
    world().overlapSphere({11.8f, 2.8f, 1.8f}, 0.5f, found, LayerMask::all());
    EXPECT_TRUE(found.empty());
    // A body lands on a merged piece and its contact names that piece.
    SceneObject& crate = box("Crate", {20, 4, 0}, {1, 1, 1});
    crate.addComponent<RigidBody>();
    auto& rec = crate.addComponent<Recorder>();
    frames(80);
    EXPECT_NEAR(crate.transform().position().y, 2.5f, 0.05f);
    ASSERT_EQ(rec.enters, 1);
    EXPECT_EQ(rec.lastEnter.gameObject->name, "C");
    // A piece that moves leaves the mesh and is found where it went; one that goes is gone.
    a.transform().setPosition({0, 1, 30});
    frames(1);
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 3.5f, hit)) << "nothing left where A stood";
    ASSERT_TRUE(world().raycast({0, 5, 30}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(&hit.collider->object(), &a);
    scene->destroy(b);
    frames(1);
    ASSERT_TRUE(world().raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(&hit.collider->object(), &g) << "the ray passes where B was, to the ground";
    EXPECT_EQ(world().mergedPieceCount(), 2u);
    // A piece moved to another layer leaves its layer's mesh; the layer mask sees it there.
    g.setLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(world().raycast({5, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(rec.exits, 0) << "the crate still rests on C";
}

TEST_F(RayFixture, HitRecordAndAllHitsAndLinecast) {
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 10}, 100, hit)); // direction need not be unit
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 3.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &hit.collider->transform());

    std::vector<RaycastHit> all;
    ASSERT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, all, PhysicsWorld::defaultRaycastLayers(), QueryTriggers::Collide), 3);
    EXPECT_EQ(all[0].collider->object().name, "Volume");
    EXPECT_EQ(all[1].collider->object().name, "Prop");
    EXPECT_EQ(all[2].collider->object().name, "Wall");

    // A segment through a trigger and then into a prop reports the prop.
    ASSERT_TRUE(world().linecast({0, 0, 0}, {0, 0, 3.8f}, hit));
    EXPECT_EQ(hit.collider->object().name, "Prop");
    EXPECT_FALSE(world().linecast({0, 0, 0}, {0, 0, 3.2f}));
    EXPECT_TRUE(world().linecast({0, 0, 0}, {0, 0, 3.2f}, PhysicsWorld::defaultRaycastLayers(), QueryTriggers::Collide));
    // The facade reaches the given scene's world.
    EXPECT_TRUE(Physics::raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(RayFixture, BadRaysReportNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(world().raycast({nan, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_TRUE(logged("non-finite"));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, nan, hit));
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, -1, hit));
    EXPECT_FALSE(world().linecast({0, 0, 0}, {0, 0, 0}, hit));
    std::vector<Collider*> found;
    // A NaN radius must give an empty result, just as a bad ray gives no hit.
    EXPECT_EQ(world().overlapSphere({0, 0, 0}, nan, found), 0);
}

TEST_F(PhysicsFixture, RaysSeeMovedRelayeredAndDisabledColliders) {
    SceneObject& wall = box("Wall", {0, 0, 5}, {2, 2, 1});
    // Lets the wall be stepped once at z = 5, so that the hit at its new place proves a move and
    // not just a late creation.
    frames(1);
    wall.transform().setPosition({0, 0, 10});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    // The centre is at 10 and the box is 1 deep, so the near face is at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // A layer change counts at once, before any step.
    wall.setLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    // Shows that the wall is still there and that the default mask alone hid it.
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, LayerMask::of(Layers::kIgnoreRaycast)));
    // Back on layer 0, so that only the disabled collider can explain the miss that follows.
    wall.setLayer(0);
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    wall.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
}

TEST_F(PhysicsFixture, SphereOverlapTestsShapesMasksTriggersAndBuffer) {
    Layers::setName(9, "Player");
    // The queries below use a sphere of radius 1 at the origin. This box's near face is at x =
    // 0.7, so it is inside.
    box("Near", {1.2f, 0, 0}, {1, 1, 1});
    box("Corner", {1.6f, 1.6f, 0}, {1, 1, 1}); // bounds overlap, box does not
    box("Far", {5, 0, 0}, {1, 1, 1});
    // Spans y from -1.5 to -0.5, so it touches the sphere, but as a trigger it counts only with
    // Collide.
    box("Zone", {0, -1, 0}, {1, 1, 1}, true);
    // Its near side is at z = 1.3 - 0.5 = 0.8, inside the query sphere.
    SceneObject& p = ball("PlayerBody", {0, 0, 1.3f}, 0.5f);
    p.setLayer(9);
    p.getComponent<RigidBody>()->useGravity = false;
    SceneObject& cap = scene->createObject("Capsule");
    cap.transform().setPosition({0, 1.9f, 0});
    cap.addComponent<CapsuleCollider>(); // radius 0.5, height 2 along y: reaches down to 0.9
    // The lower cap's centre is (0.8, 1.4, 0), about 1.61 from the origin. That is more than the
    // two radii together, 1 + 0.5, so the shapes do not meet.
    SceneObject& offCap = scene->createObject("OffCapsule");
    offCap.transform().setPosition({0.8f, 1.9f, 0}); // bounds overlap, capsule does not
    offCap.addComponent<CapsuleCollider>();

    auto names = [&](LayerMask mask, QueryTriggers t) {
        std::vector<Collider*> found;
        world().overlapSphere({0, 0, 0}, 1.0f, found, mask, t);
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->object().name);
        // Sorted so that the comparisons do not depend on the order in which the query finds the
        // colliders.
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(LayerMask::all(), QueryTriggers::Ignore), (std::vector<std::string>{"Capsule", "Near", "PlayerBody"}));
    EXPECT_EQ(names(LayerMask::all(), QueryTriggers::Collide),
              (std::vector<std::string>{"Capsule", "Near", "PlayerBody", "Zone"}));
    EXPECT_EQ(names(Layers::getMask({"Player"}), QueryTriggers::Collide), (std::vector<std::string>{"PlayerBody"}));

    // Four colliders match this query but the buffer has room for two, so the count returned must
    // stop at the buffer's size.
    Collider* buffer[2];
    EXPECT_EQ(world().overlapSphere({0, 0, 0}, 1.0f, std::span<Collider*>(buffer), LayerMask::all(), QueryTriggers::Collide), 2);
}

TEST_F(PhysicsFixture, MeshAndTerrainCollide) {
    SceneObject& ramp = scene->createObject("Ramp");
    auto& mesh = ramp.addComponent<MeshCollider>();
    // A slope that rises from y = 0 at z = -5 to y = 2 at z = 5, so a ray down through the middle
    // lands at y = 1. The triangles are wound so that their normals point up.
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}};
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.9f);

    SceneObject& land = scene->createObject("Land");
    land.transform().setPosition({100, 0, 100});
    auto& t = land.addComponent<Terrain>();
    t.size = {10, 4, 10};
    t.heightResolution = 3;
    // Heights are fractions of size.y, stored in rows of three along x: 0.25 * 4 = 1 m for the
    // rows at z = 0 and 5, and 1 * 4 = 4 m at z = 10. Local z = 7.5 is halfway between the last
    // two rows and gives 2.5.
    t.heights = {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 1, 1, 1}; // flat, then rising along +z
    t.alphamapResolution = 2;
    t.alphamapLayers = 2;
    // Two weights per cell, rows along z: the near row is all grass (1, 0) and the far row all
    // rock (0, 1).
    t.alphamaps = {1, 0, 1, 0, 0, 1, 0, 1};
    t.layerNames = {"grass", "rock"};
    land.addComponent<TerrainCollider>();
    EXPECT_NEAR(t.sampleHeight({105, 0, 102.5f}), 1.0f, 1e-4f);
    EXPECT_NEAR(t.sampleHeight({105, 0, 107.5f}), 2.5f, 1e-4f);
    ASSERT_TRUE(world().raycast({105, 10, 102.5f}, {0, -1, 0}, 20, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
    EXPECT_EQ(hit.collider->object().name, "Land");
    EXPECT_EQ(t.alphamapWeightsAt({100, 0, 100}), (std::vector<float>{1, 0}));
    EXPECT_EQ(t.alphamapWeightsAt({100, 0, 110}), (std::vector<float>{0, 1})); // far edge clamps
    EXPECT_EQ(t.sampleHeight({50, 0, 50}), 0.0f);                               // outside

    // A ball dropped on the terrain comes to rest on its surface.
    SceneObject& b = ball("Ball", {105, 5, 102.5f}, 0.25f);
    // 150 frames are 3 s. At rest the centre should be one radius above the surface: 1 + 0.25 =
    // 1.25.
    frames(150);
    EXPECT_NEAR(b.transform().position().y, 1.25f, 0.15f);
}

TEST_F(PhysicsFixture, UnusableShapesAreLeftOutWithALogLine) {
    SceneObject& o = scene->createObject("BadMesh");
    auto& m = o.addComponent<MeshCollider>();
    m.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 7 points past the two vertices, so the mesh cannot be used.
    m.triangles = {0, 1, 7};
    SceneObject& t = scene->createObject("BadTerrain");
    t.addComponent<Terrain>().heights = {0, 1}; // resolution 2 needs 4 samples
    t.addComponent<TerrainCollider>();
    SceneObject& b = box("NanBox", {0, 0, 0}, {std::nanf(""), 1, 1});
    frames(1);
    EXPECT_TRUE(logged("out of range"));
    EXPECT_TRUE(logged("unusable heights"));
    EXPECT_TRUE(logged("non-finite size"));
    // The ray passes through the place where all three objects stand, so a miss shows that none of
    // them got a shape.
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 10));
    // Fixing the data brings the collider in.
    b.getComponent<BoxCollider>()->size = {1, 1, 1};
    // One step is enough for the new size to be picked up; the component is not added again.
    frames(1);
    EXPECT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10));
}

// A query for a sparse layer among many other objects looks at that layer's objects alone: it
// must follow objects that change layer, come, go and move like the broadphase path does.
TEST_F(PhysicsFixture, OverlapOnSparseLayersFollowsChanges) {
    Layers::setName(8, "Player");
    Layers::setName(9, "Hitbox");
    for (int i = 0; i < 40; ++i) box("Crowd" + std::to_string(i), {float(i % 8) - 4, 0, float(i / 8) - 2}, {0.5f, 0.5f, 0.5f});
    SceneObject& p = ball("Target", {0.25f, 0, 0}, 0.5f);
    p.getComponent<RigidBody>()->useGravity = false;
    p.setLayer(8);
    auto names = [&](const char* layer) {
        std::vector<Collider*> found;
        world().overlapSphere({0, 0, 0}, 1.0f, found, Layers::getMask({layer}), QueryTriggers::Collide);
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->object().name);
        return n;
    };
    EXPECT_EQ(names("Player"), (std::vector<std::string>{"Target"}));
    p.setLayer(9);
    EXPECT_TRUE(names("Player").empty());
    EXPECT_EQ(names("Hitbox"), (std::vector<std::string>{"Target"}));
    p.transform().setPosition({3, 0, 3});
    frames(1);
    EXPECT_TRUE(names("Hitbox").empty());
    p.transform().setPosition({0, 0, 0.5f});
    frames(1);
    EXPECT_EQ(names("Hitbox"), (std::vector<std::string>{"Target"}));
    scene->destroy(p);
    frames(1);
    EXPECT_TRUE(names("Hitbox").empty());
    SceneObject& late = box("Late", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, true);
    late.setLayer(8);
    EXPECT_EQ(names("Player"), (std::vector<std::string>{"Late"}));
}

// A query's mask decides by the layer of each part, not of the body that holds it: a kinematic
// body on one layer with its box on another is hit through the box's layer only, by rays and
// sweeps alike, and follows the box to a new layer.
TEST_F(PhysicsFixture, QueriesMaskBodyPartsByTheirOwnLayer) {
    SceneObject& rig = scene->createObject("Rig");
    rig.setLayer(8);
    rig.transform().setPosition({0, 0, 6});
    rig.addComponent<RigidBody>().isKinematic = true;
    SceneObject& part = scene->createObject("Part");
    part.transform().setParent(&rig.transform(), false);
    part.addComponent<BoxCollider>().size = {1, 1, 1};
    box("Far", {0, 0, 20}, {4, 4, 1}).setLayer(8);
    frames(2);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, LayerMask::of(0)));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, LayerMask::of(8)));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f); // through the body to the far wall
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 100, hit, LayerMask::of(0)));
    EXPECT_NEAR(hit.distance, 5.3f, 1e-2f);
    part.setLayer(9);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 15, hit, LayerMask::of(0)));
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, LayerMask::of(9)));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}
