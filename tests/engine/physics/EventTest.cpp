#include "PhysicsFixture.h"
#include "tests/support/TestScene.h"

using namespace sltest;

namespace {
enum class Mover {
    Dynamic,
    Kinematic,
    StaticThroughMovingTrigger,
    StaticThroughStaticTrigger,
    BodilessTriggerOverKinematic,
    BodilessTriggerOverBodilessTrigger
};
}

// A box passes through a 2 m trigger volume; both sides hear enter and exit exactly once.
TEST_F(PhysicsFixture, TriggerEnterAndExitOnceEachWay) {
    struct Case {
        const char* what;
        Mover mover;
        int expected;
    };
    const Case cases[] = {
        {"dynamic body through a static trigger", Mover::Dynamic, 1},
        {"kinematic body moved by its transform", Mover::Kinematic, 1},
        {"trigger on a kinematic body moving over static geometry", Mover::StaticThroughMovingTrigger, 1},
        {"static collider and static trigger report nothing", Mover::StaticThroughStaticTrigger, 0},
        // A soldier's volumes: triggers without a body, moved by their transform.
        {"trigger without a body moved over a kinematic body", Mover::BodilessTriggerOverKinematic, 1},
        {"trigger without a body moved over another one reports nothing", Mover::BodilessTriggerOverBodilessTrigger, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const bool bodiless =
            c.mover == Mover::BodilessTriggerOverKinematic || c.mover == Mover::BodilessTriggerOverBodilessTrigger;
        const bool triggerMoves = c.mover == Mover::StaticThroughMovingTrigger || bodiless;
        SceneObject& volume = box("Volume", {triggerMoves ? -4.0f : 0.0f, 0, 0}, {2, 2, 2}, true);
        SceneObject& mover = box("Mover", {triggerMoves ? 0.0f : -4.0f, 0, 0}, {0.5f, 0.5f, 0.5f},
                                 c.mover == Mover::BodilessTriggerOverBodilessTrigger);
        auto& rv = volume.addComponent<Recorder>();
        auto& rm = mover.addComponent<Recorder>();
        SceneObject& moving = triggerMoves ? volume : mover;
        if (c.mover == Mover::BodilessTriggerOverKinematic) {
            auto& rb = mover.addComponent<RigidBody>();
            rb.useGravity = false;
            rb.isKinematic = true;
        } else if (c.mover != Mover::StaticThroughStaticTrigger && !bodiless) {
            auto& rb = moving.addComponent<RigidBody>();
            rb.useGravity = false;
            rb.isKinematic = c.mover != Mover::Dynamic;
            if (c.mover == Mover::Dynamic) rb.setVelocity({4, 0, 0});
        }
        for (int i = 0; i < 100; ++i) {
            if (c.mover != Mover::Dynamic) moving.transform().translate({0.08f, 0, 0}, Space::World);
            frames(1);
        }
        EXPECT_GT(moving.transform().position().x, 3.0f);
        EXPECT_EQ(rv.triggerEnters, c.expected);
        EXPECT_EQ(rv.triggerExits, c.expected);
        EXPECT_EQ(rm.triggerEnters, c.expected);
        EXPECT_EQ(rm.triggerExits, c.expected);
        EXPECT_EQ(rv.enters + rm.enters, 0); // no contact through a trigger
        TearDown();
    }
}

// Volumes entered in the same step are reported in the order they joined the world, whatever
// handle slots an earlier scene of the process left free (those once put the second first).
TEST_F(PhysicsFixture, TriggersEnteredTogetherArriveInTheOrderTheyJoined) {
    for (bool earlierScene : {false, true}) {
        SCOPED_TRACE(earlierScene ? "after a scene that freed handle slots" : "in a fresh process state");
        SetUp();
        if (earlierScene) {
            // Freed slots are handed out again last-freed first: a scene whose objects go in
            // the order they came leaves the next scene's later objects on lower slots.
            auto other = std::make_unique<sltest::TestScene>();
            for (int i = 0; i < 20; ++i) other->createObject("Filler" + std::to_string(i)).addComponent<BoxCollider>();
            other.reset();
        }
        box("First", {0, 0, 0}, {2, 2, 2}, true);
        for (int i = 0; i < 6; ++i) scene->createObject("Spacer" + std::to_string(i));
        box("Second", {0, 0, 0.5f}, {2, 2, 2}, true);
        SceneObject& mover = box("Mover", {-6, 0, 0}, {0.5f, 0.5f, 0.5f});
        auto& rb = mover.addComponent<RigidBody>();
        rb.useGravity = false;
        rb.isKinematic = true;
        auto& rec = mover.addComponent<Recorder>();
        frames(2);
        mover.transform().setPosition({0, 0, 0.25f});
        frames(2);
        EXPECT_EQ(rec.others, (std::vector<std::string>{"First", "Second"}));
        TearDown();
    }
}

TEST_F(PhysicsFixture, ContactBeginEndWithRelativeSpeedAndNormals) {
    SceneObject& g = ground();
    auto& rg = g.addComponent<Recorder>();
    SceneObject& b = ball("Ball", {0, 1.5f, 0}, 0.5f); // falls 1 m
    auto& rb = b.addComponent<Recorder>();
    frames(120);
    ASSERT_EQ(rb.enters, 1); // resting causes no flicker
    EXPECT_EQ(rb.exits, 0);
    ASSERT_EQ(rg.enters, 1);
    // Speed after a 1 m fall, about 4.43 m/s. The reported value must be from before the contact
    // stops the ball.
    const float impact = std::sqrt(2 * 9.81f * 1.0f);
    EXPECT_NEAR(glm::length(rb.lastEnter.relativeVelocity), impact, 0.5f);
    EXPECT_GT(rb.lastEnter.relativeVelocity.y, 0); // ground minus falling ball: upwards
    EXPECT_LT(rg.lastEnter.relativeVelocity.y, 0);
    EXPECT_EQ(rb.lastEnter.gameObject.get(), &g);
    // Each side is told about the other one: the ground has no body, so the ball gets null, while
    // the ground gets the ball's body.
    EXPECT_EQ(rb.lastEnter.rigidbody.get(), nullptr);
    EXPECT_EQ(rg.lastEnter.rigidbody.get(), b.getComponent<RigidBody>());
    EXPECT_EQ(rb.lastEnter.thisCollider.get(), b.getComponent<SphereCollider>());
    ASSERT_GE(rb.lastEnter.contactCount, 1);
    EXPECT_GT(rb.lastEnter.contacts[0].normal.y, 0.9f); // from the ground towards the ball
    // The same contact seen from the ground has its normal flipped.
    EXPECT_LT(rg.lastEnter.contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(rb.lastEnter.contacts[0].point.y, 0.0f, 0.1f);

    b.transform().setPosition({0, 5, 0});
    // A teleport breaks the contact without the bodies moving apart physically, and the exit must
    // still reach both sides once.
    frames(2);
    EXPECT_EQ(rb.exits, 1);
    EXPECT_EQ(rg.exits, 1);
}

TEST_F(PhysicsFixture, CompoundChildrenJoinTheParentBody) {
    SceneObject& g = ground();
    (void)g;
    SceneObject& root = scene->createObject("Crate");
    root.transform().setPosition({0, 3, 0});
    auto& body = root.addComponent<RigidBody>();
    body.freezeRotation = true;
    SceneObject& leg = scene->createObject("Leg", &root.transform());
    // Puts the leg at y = 2 in the world. The root has no collider, so the leg is what touches the
    // ground and what rays hit.
    leg.transform().setLocalPosition({0, -1, 0});
    auto& legBox = leg.addComponent<BoxCollider>();
    legBox.size = {0.5f, 0.5f, 0.5f};
    auto& rootRec = root.addComponent<Recorder>();
    auto& legRec = leg.addComponent<Recorder>();
    frames(1);
    // The leg has no body of its own and joins the one on its parent.
    EXPECT_EQ(legBox.attachedRigidbody(), &body);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider, &legBox);
    EXPECT_EQ(hit.rigidbody, &body);
    // The hit names the child's collider, but its transform is that of the object owning the body.
    EXPECT_EQ(hit.transform, &root.transform());
    frames(150);
    // The leg rests on the ground, so the root stands 1 m + half the leg above it.
    EXPECT_NEAR(root.transform().position().y, 1.25f, 0.05f);
    EXPECT_NEAR(leg.transform().position().y, 0.25f, 0.05f);
    EXPECT_EQ(rootRec.enters, 1);
    // One ground contact reaches both the object with the body and the child with the collider.
    EXPECT_EQ(legRec.enters, 1);
    EXPECT_EQ(legRec.lastEnter.thisCollider.get(), &legBox);

    // Without its body the leg becomes static geometry where it stands.
    body.setEnabled(false);
    frames(1);
    EXPECT_EQ(legBox.attachedRigidbody(), nullptr);
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    // The ray still hits, so the leg's collider stays in the world without a body.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsFixture, DestroyingCollidersInsideHooksIsSafe) {
    SceneObject& g = ground();
    auto& rg = g.addComponent<Recorder>();
    rg.destroyOtherOnEnter = true; // the ground eats what lands on it
    ball("A", {-2, 1, 0});
    SceneObject& b = ball("B", {2, 1, 0});
    // B is destroyed by its own hook and by the ground's for the same contact, so a second request
    // for one object must be harmless.
    b.addComponent<Recorder>().destroySelfOnEnter = true;
    SceneObject& zone = box("Zone", {0, 5, 0}, {3, 1, 3}, true);
    zone.addComponent<Recorder>().destroyOtherOnEnter = true;
    // Falls into the zone at y = 5 and is destroyed there, before it can reach the ground.
    ball("C", {0, 7, 0});
    frames(120);
    EXPECT_EQ(scene->find("/A"), nullptr);
    EXPECT_EQ(scene->find("/B"), nullptr);
    EXPECT_EQ(scene->find("/C"), nullptr);
    // A and B; a count of 3 would mean C got through the trigger.
    EXPECT_EQ(rg.enters, 2);
    EXPECT_EQ(rg.exits, 2); // ended once each, with the other side absent
    EXPECT_FALSE(rg.lastExit.collider);
    // The balls' bodies are gone, and the ground and zone, which have none, don't count.
    EXPECT_EQ(world().bodyCount(), 0u);
}

TEST_F(PhysicsFixture, SwitchingAColliderToTriggerLetsBodiesFallThrough) {
    SceneObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& rf = floor.addComponent<Recorder>();
    SceneObject& b = ball("Ball", {0, 0.6f, 0});
    frames(60);
    EXPECT_EQ(rf.enters, 1);
    // Switched while the ball rests on it: the solid contact must end with one exit, and the
    // overlap must begin as a trigger enter.
    floor.getComponent<BoxCollider>()->isTrigger = true;
    frames(60);
    EXPECT_EQ(rf.exits, 1);
    EXPECT_EQ(rf.triggerEnters, 1);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(PhysicsFixture, LayerMatrixSeparatesLayers) {
    Layers::setName(8, "Ghost");
    SceneObject& g = ground();
    SceneObject& b = ball("Ghost", {0, 1, 0});
    b.setLayer(8);
    world().ignoreLayerCollision(8, 0);
    EXPECT_TRUE(world().getIgnoreLayerCollision(0, 8));
    frames(60);
    EXPECT_LT(b.transform().position().y, -1.0f);
    world().ignoreLayerCollision(8, 0, false);
    b.transform().setPosition({0, 1, 0});
    b.getComponent<RigidBody>()->setVelocity({0, 0, 0});
    frames(60);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    (void)g;
    // The project's default matrix seeds every new world.
    PhysicsWorld::setDefaultLayerCollision(8, 9, false);
    scene = std::make_unique<sltest::TestScene>();
    EXPECT_TRUE(world().getIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world().getIgnoreLayerCollision(8, 0));
    PhysicsWorld::resetDefaultLayerCollision();
}

// Pairs the layer matrix keeps apart never form; an object that moves to a layer that collides
// (or a matrix entry switched on) pairs at once, and one that moves away ends its pairs.
TEST_F(PhysicsFixture, LayerChangesPairAgain) {
    Layers::setName(8, "Ghost");
    world().ignoreLayerCollision(8, 0);
    SceneObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto& rz = zone.addComponent<Recorder>();
    SceneObject& part = box("Part", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    part.setLayer(8);
    auto& rb = part.addComponent<RigidBody>();
    rb.isKinematic = true;
    frames(5);
    EXPECT_EQ(rz.triggerEnters, 0);
    part.setLayer(0);
    frames(2);
    EXPECT_EQ(rz.triggerEnters, 1);
    part.setLayer(8);
    frames(2);
    EXPECT_EQ(rz.triggerExits, 1);
    world().ignoreLayerCollision(8, 0, false);
    frames(2);
    EXPECT_EQ(rz.triggerEnters, 2);
    world().ignoreLayerCollision(8, 0);
    frames(2);
    EXPECT_EQ(rz.triggerExits, 2);
}

// Kinematic parts (a crowd of hit boxes) pair only with what can make events: walked into a
// resting ball and through a static trigger standing in the crowd, they report both, and among
// themselves nothing.
TEST_F(PhysicsFixture, KinematicPartsInACrowdFindRestingBodiesAndStaticTriggers) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& ball = this->ball("Ball", {3, 0.5f, 0});
    auto& rball = ball.addComponent<Recorder>();
    SceneObject& zone = box("Zone", {3, 1, 4}, {1, 1, 1}, true);
    auto& rzone = zone.addComponent<Recorder>();
    frames(200); // the ball comes to rest and sleeps
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 12; ++i) {
        SceneObject& part = box("Part" + std::to_string(i), {-2.0f + 0.2f * float(i % 4), 0.6f + 0.3f * float(i / 4), 0},
                                {0.4f, 0.4f, 0.4f});
        part.addComponent<Recorder>();
        part.addComponent<RigidBody>().isKinematic = true;
        crowd.push_back(&part);
    }
    for (int i = 0; i < 40; ++i) { // the crowd walks into the ball...
        for (SceneObject* p : crowd) p->transform().translate({0.1f, 0, 0}, Space::World);
        frames(1);
    }
    EXPECT_GE(rball.enters, 1);
    for (SceneObject* p : crowd) p->transform().setPosition({3, 1, 1.5f}); // ...and jumps beside the zone
    for (int i = 0; i < 40; ++i) {
        for (SceneObject* p : crowd) p->transform().translate({0, 0, 0.1f}, Space::World);
        frames(1);
    }
    EXPECT_EQ(rzone.triggerEnters, 12);
    EXPECT_EQ(rzone.triggerExits, 12);
    int among = 0;
    for (SceneObject* p : crowd) among += p->getComponent<Recorder>()->triggerEnters == 1 ? 0 : 1;
    EXPECT_EQ(among, 0); // each part heard the zone once, and no other part
}
