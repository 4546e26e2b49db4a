#include "PhysicsFixture.h"
#include "tests/support/TestScene.h"

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"

#include <cmath>
#include <limits>

using namespace sltest;

namespace {
// The object must already have a RigidBody, since the pointer is dereferenced unchecked. With
// gravity off, velocity changes come from the call under test alone.
RigidBody& floating(SceneObject& o, float mass = 2) {
    auto& rb = *o.getComponent<RigidBody>();
    rb.mass = mass;
    rb.useGravity = false;
    return rb;
}
} // namespace

TEST_F(PhysicsFixture, EachForceModeChangesVelocityAsExpected) {
    struct Case {
        ForceMode mode;
        float expected; // m/s after one 0.02 s step, for 10 units on 2 kg
    };
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Gives each case a fresh world. The test framework also calls SetUp before the body and
        // TearDown after it, so both must tolerate being run repeatedly.
        SetUp();
        RigidBody& rb = floating(ball("B", {0, 0, 0}));
        frames(1);
        rb.addForce({10, 0, 0}, c.mode);
        frames(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
        frames(1); // a continuous force lasts one step only
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
        TearDown();
    }
}

TEST_F(PhysicsFixture, ForceAtAPointTurnsTheBody) {
    RigidBody& rb = floating(ball("B", {0, 0, 0}));
    frames(1);
    rb.addForceAtPosition({10, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    // Read without a frame in between: an impulse acts at once, 10 / 2 kg = 5 m/s.
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f);
    EXPECT_LT(rb.angularVelocity().z, -0.1f); // r x F = (0,1,0) x (10,0,0) points along -z
    rb.freezeRotation = true;
    // Clears the spin left by the first impulse, so the check below sees what the second one adds
    // while rotation is frozen.
    rb.setAngularVelocity({0, 0, 0});
    frames(1);
    rb.addForceAtPosition({10, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.angularVelocity().z, 0.0f, 1e-5f);
}

TEST_F(PhysicsFixture, ExplosionFallsOffWithDistanceAndLifts) {
    RigidBody& near = floating(ball("Near", {1.5f, 0, 0}), 1);
    RigidBody& mid = floating(ball("Mid", {0, 0, 3.5f}), 1);
    // The ball's surface is 6.5 m from the centre, outside the 5 m radius, so it gets no push at
    // all.
    RigidBody& out = floating(ball("Out", {-7, 0, 0}), 1);
    frames(1);
    for (RigidBody* b : {&near, &mid, &out}) b->addExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
    // Nearest surface points are 1 m and 3 m away: 10 x (1 - d / 5).
    EXPECT_NEAR(near.velocity().x, 8.0f, 1e-3f);
    // 10 x (1 - 3 / 5) = 4; the nearer ball gets 10 x (1 - 1 / 5) = 8.
    EXPECT_NEAR(mid.velocity().z, 4.0f, 1e-3f);
    EXPECT_EQ(out.velocity(), glm::vec3(0.0f));

    RigidBody& lifted = floating(ball("Lifted", {0, 0, -2}), 1);
    frames(1);
    lifted.addExplosionForce(10, {0, 0, 0}, 0, 2, ForceMode::Impulse); // radius 0: no falloff
    // The lift turns the push upwards without adding strength: the speed stays 10, shared between
    // up and away from the centre.
    EXPECT_NEAR(glm::length(lifted.velocity()), 10.0f, 1e-3f);
    EXPECT_GT(lifted.velocity().y, 5.0f);
    EXPECT_LT(lifted.velocity().z, -5.0f);
}

TEST_F(PhysicsFixture, KinematicToggleStopsAndResumesSimulation) {
    ground();
    SceneObject& o = ball("B", {0, 10, 0});
    RigidBody& rb = *o.getComponent<RigidBody>();
    frames(20);
    EXPECT_LT(rb.velocity().y, -2.0f);
    rb.isKinematic = true;
    // Lets the switch take effect before the resting height is recorded.
    frames(1);
    const float y = o.transform().position().y;
    frames(20);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    // Game code moves a kinematic body through its transform; rays see it there.
    o.transform().setPosition({3, 4, 0});
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    // The ray comes from above and meets the top of the ball: centre 4 plus radius 0.5.
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);
    rb.isKinematic = false;
    rb.addForce({0, 2, 0}, ForceMode::VelocityChange); // acts on the simulated state at once
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-4f);
    frames(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, KinematicMoveTargetsPushDynamicBodies) {
    ground();
    SceneObject& pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    RigidBody& k = pusher.addComponent<RigidBody>();
    k.isKinematic = true;
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<RigidBody>();
    frames(5);
    for (int i = 1; i <= 50; ++i) {
        // Moves the target 5 cm a frame, from -2 to 0.5 after 50 frames. Steps this small against
        // 1 m boxes make contact rather than jumping past the crate.
        k.movePosition({-2 + 0.05f * i, 0.5f, 0});
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.5f, 1e-4f);
    // The pusher's front face ends at x = 1, so a crate pushed clear of it would sit at about 1.5.
    // The bound of 1.3 leaves room for contact overlap.
    EXPECT_GT(crate.transform().position().x, 1.3f);
}

TEST_F(PhysicsFixture, TranslatedDynamicBodyKeepsFallingAndLands) {
    for (float step : {0.05f, 0.15f}) { // walking and running, metres per frame
        SCOPED_TRACE(step);
        SetUp();
        ground();
        SceneObject& p = scene->createObject("Player");
        p.transform().setPosition({0, 3, 0});
        auto& cap = p.addComponent<CapsuleCollider>();
        // Raises the capsule so that its bottom is at the object's origin; standing on the ground
        // then means y = 0.
        cap.center = {0, 1, 0};
        RigidBody& rb = p.addComponent<RigidBody>();
        rb.freezeRotation = true;
        auto& rec = p.addComponent<Recorder>();
        for (int i = 0; i < 100; ++i) {
            p.transform().translate({step, 0, 0}, Space::World);
            frames(1);
            if (i == 20) {
                // About 0.4 s of free fall gives roughly -4 m/s, and the player is still in the
                // air. If a translate reset the velocity, the value would stay near zero.
                EXPECT_LT(rb.velocity().y, -2.0f); // gravity kept acting between moves
            }
        }
        EXPECT_NEAR(p.transform().position().x, step * 100, 0.01f);
        EXPECT_NEAR(p.transform().position().y, 0.0f, 0.05f); // capsule bottom on the ground
        EXPECT_EQ(rec.enters, 1); // moving keeps one unbroken ground contact
        EXPECT_EQ(rec.exits, 0);
        TearDown();
    }
}

// A character walked by translation into a wall thinner than itself stops at the wall instead of
// coming out on the far side, at walking and running speed and for the thin walls of the levels.
TEST_F(PhysicsFixture, TranslatedDynamicBodyStopsAtThinWalls) {
    for (float thickness : {0.06f, 0.4f, 1.0f}) {
        for (float step : {0.05f, 0.15f}) { // metres per frame
            SCOPED_TRACE(testing::Message() << "wall " << thickness << " m, " << step << " m per frame");
            SetUp();
            ground();
            box("Wall", {0, 1.2f, 3}, {10, 2.4f, thickness});
            SceneObject& p = scene->createObject("Player");
            auto& cap = p.addComponent<CapsuleCollider>();
            cap.center = {0, 1, 0};
            p.addComponent<RigidBody>().freezeRotation = true;
            for (int i = 0; i < 120; ++i) {
                p.transform().translate({0, 0, step}, Space::World);
                frames(1);
            }
            const float face = 3 - thickness / 2;
            EXPECT_LT(p.transform().position().z, face - cap.radius + 0.1f);
            EXPECT_GT(p.transform().position().z, face - cap.radius - 0.1f);
            TearDown();
        }
    }
}

TEST_F(PhysicsFixture, NonFiniteInputIsRejectedAndNeverEntersTheWorld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ground();
    SceneObject& o = ball("B", {0, 1, 0});
    RigidBody& rb = *o.getComponent<RigidBody>();
    frames(1);
    // No frame runs between this copy and the comparison, so gravity can't alter the velocity and
    // exact equality holds.
    const glm::vec3 v = rb.velocity();
    rb.setVelocity({nan, 0, 0});
    rb.setAngularVelocity({0, inf, 0});
    rb.addForce({inf, 0, 0}, ForceMode::Impulse);
    rb.addForceAtPosition({1, 0, 0}, {nan, 0, 0});
    rb.addExplosionForce(nan, {0, 0, 0}, 5);
    rb.movePosition({0, nan, 0});
    EXPECT_TRUE(logged("non-finite"));
    EXPECT_EQ(rb.velocity(), v);
    // Drops the earlier messages, so the next check can't be met by a line from the rejected
    // calls.
    Log::clearRecent();
    o.transform().setPosition({nan, 0, 0});
    frames(1);
    EXPECT_TRUE(logged("non-finite pose"));
    // A plain field can't refuse a value when it is assigned, so a bad mass has to be caught when
    // the body is next processed.
    rb.mass = nan;
    world().setGravity({0, nan, 0});
    world().physicsStep(nan);
    world().physicsStep(-1);
    frames(5);
    EXPECT_TRUE(logged("mass"));
    EXPECT_TRUE(logged("refused"));
    // A NaN or infinity in one component carries into the length, so one check covers the whole
    // vector.
    EXPECT_TRUE(std::isfinite(glm::length(rb.velocity())));
    EXPECT_TRUE(std::isfinite(glm::length(rb.position())));
    EXPECT_EQ(world().gravity(), glm::vec3(0, -9.81f, 0));
    // Moved somewhere valid again, the body carries on.
    o.transform().setPosition({0, 1, 0});
    frames(60);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, HugeFrameTimeIsClampedAndDoesNotTunnel) {
    box("Wall", {0, 0, 5}, {6, 6, 0.2f});
    SceneObject& o = ball("Shot", {0, 0, 0}, 0.25f);
    RigidBody& rb = floating(o, 1);
    rb.setVelocity({0, 0, 20});
    const long before = world().stepCount();
    scene->tick(10.0f); // a stalled frame
    const long steps = world().stepCount() - before;
    EXPECT_LE(steps, long(std::ceil(scene->time().maximumDeltaTime() / 0.02f)) + 1);
    EXPECT_LT(o.transform().position().z, 5.0f);
    frames(50);
    EXPECT_LT(o.transform().position().z, 5.0f);
    world().physicsStep(5.0f); // one step is clamped to 0.1 s
    EXPECT_LT(o.transform().position().z, 5.0f);
}

TEST_F(PhysicsFixture, SleepAndWake) {
    ground();
    SceneObject& o = ball("B", {0, 0.5f, 0});
    RigidBody& rb = *o.getComponent<RigidBody>();
    frames(1);
    rb.sleep();
    EXPECT_TRUE(rb.isSleeping());
    frames(10);
    EXPECT_TRUE(rb.isSleeping());
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
    rb.addForce({0, 5, 0}, ForceMode::VelocityChange); // forces wake a body too
    frames(5);
    // At 5 m/s upwards for 0.1 s the ball rises by over 0.4 m, so it clears this bound easily if
    // it woke.
    EXPECT_GT(o.transform().position().y, 0.6f);
}

TEST_F(PhysicsFixture, JointsHoldBodiesTogether) {
    // A pendulum on a hinge to the world: its distance to the pivot stays 2 m.
    SceneObject& bob = ball("Bob", {2, 5, 0}, 0.2f);
    auto& hinge = bob.addComponent<HingeJoint>();
    // In the bob's local space: (2, 5, 0) + (-2, 0, 0) puts the pivot at (0, 5, 0). The z axis
    // keeps the swing in the xy plane.
    hinge.anchor = {-2, 0, 0};
    hinge.axis = {0, 0, 1};
    // Two links tied by a cone-twist joint; the lower one hangs from a kinematic anchor.
    SceneObject& top = ball("Top", {10, 5, 0}, 0.2f);
    top.getComponent<RigidBody>()->isKinematic = true;
    SceneObject& low = ball("Low", {10, 4, 0}, 0.2f);
    auto& cone = low.addComponent<ConeTwistJoint>();
    cone.connectedBody = top.getComponent<RigidBody>();
    // One metre above the lower ball, which is the centre of the upper one; hence the constant
    // distance of 1 m below.
    cone.anchor = {0, 1, 0};
    cone.axis = {0, 1, 0};
    // A sideways push makes the link swing, so the joint is tested under load and not just hanging
    // still.
    low.getComponent<RigidBody>()->setVelocity({3, 0, 0});
    frames(1);
    EXPECT_TRUE(hinge.isActive());
    EXPECT_TRUE(cone.isActive());
    float lowest = 10;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        // Checked after every frame, because a joint that stretches and recovers would pass a
        // check made at the end.
        EXPECT_NEAR(glm::length(bob.transform().position() - glm::vec3(0, 5, 0)), 2.0f, 0.05f);
        EXPECT_NEAR(glm::length(low.transform().position() - top.transform().position()), 1.0f, 0.05f);
        lowest = std::min(lowest, bob.transform().position().y);
    }
    EXPECT_LT(lowest, 3.5f); // it swung down
    // Gone with its connected body, back when the body is.
    top.getComponent<RigidBody>()->setEnabled(false);
    // The joint follows its connected body's enabled state when the scene advances, so both
    // changes need a frame before isActive() is read.
    frames(1);
    EXPECT_FALSE(cone.isActive());
    top.getComponent<RigidBody>()->setEnabled(true);
    frames(1);
    EXPECT_TRUE(cone.isActive());
}

TEST_F(PhysicsFixture, AJointBetweenKinematicBodiesKeepsThePoseItWasBuiltIn) {
    // A ragdoll's joints are built while its bodies are kinematic and animated; the limb taken
    // off by the animation is pulled back to where the joint was made once it simulates.
    SceneObject& top = ball("Top", {0, 5, 0}, 0.2f);
    SceneObject& low = ball("Low", {0, 4, 0}, 0.2f);
    for (SceneObject* o : {&top, &low}) o->getComponent<RigidBody>()->isKinematic = true;
    auto& cone = low.addComponent<ConeTwistJoint>();
    cone.connectedBody = top.getComponent<RigidBody>();
    cone.anchor = {0, 1, 0}; // the top's centre
    cone.axis = {0, 1, 0};
    frames(2);
    EXPECT_TRUE(cone.isActive());
    low.transform().setPosition({3, 4, 0});
    frames(5);
    EXPECT_NEAR(low.transform().position().x, 3.0f, 1e-4f); // kinematic: only the animation moves it
    low.getComponent<RigidBody>()->isKinematic = false;
    frames(60);
    EXPECT_NEAR(glm::length(low.transform().position() - top.transform().position()), 1.0f, 0.1f);
}

TEST_F(PhysicsFixture, DragSlowsBodiesAndGravityCanBeSwitchedOff) {
    RigidBody& rb = floating(ball("B", {0, 0, 0}), 1);
    rb.drag = 1;
    rb.setVelocity({10, 0, 0});
    frames(50); // v / (1 + drag * dt) each 0.02 s step
    // Fifty steps of 1 / 1.02 leave about 37 percent of the speed, near 3.7 m/s.
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 0.1f);
    EXPECT_EQ(rb.velocity().y, 0.0f);
    rb.useGravity = true;
    frames(10);
    // Ten steps of gravity add up to 1.96 m/s, and drag takes it down to about 1.76.
    EXPECT_LT(rb.velocity().y, -1.5f);
}

TEST_F(PhysicsFixture, APoseSetBeforeTheFirstStepMovesTheBodyWithItsColliders) {
    // A body made at the origin and moved before any step (as a level script or a first-frame
    // hook does) must fall from where it was put and land on the ground, its shapes with it.
    struct Case {
        const char* name;
        bool childCollider; // the shape on a child object, offset from the body
        bool moveParent;    // the body's parent is moved rather than the body
    } cases[] = {{"own collider", false, false}, {"child collider", true, false}, {"moved parent", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<sltest::TestScene>();
        ground();
        SceneObject& holder = scene->createObject("Holder");
        SceneObject& o = scene->createObject("Body", &holder.transform());
        SceneObject& shapeOwner = c.childCollider ? scene->createObject("Shape", &o.transform()) : o;
        if (c.childCollider) shapeOwner.transform().setLocalPosition({0, 0.5f, 0});
        shapeOwner.addComponent<BoxCollider>().size = {1, 1, 1};
        o.addComponent<RigidBody>();
        // The body is registered at the origin (inside the ground); its shapes join at the step.
        (c.moveParent ? holder : o).transform().setPosition({3, 4, 3});
        frames(150);
        const float rest = c.childCollider ? 0.0f : 0.5f; // the box's bottom on the ground
        EXPECT_NEAR(o.transform().position().y, rest, 0.05f);
        EXPECT_NEAR(o.transform().position().x, 3.0f, 0.05f);
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({3, 5, 3}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(&hit.collider->object(), &shapeOwner) << "the shape is where the body is";
        EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    }
}

TEST_F(PhysicsFixture, AContactOutlastsSleepAndEndsWhenAPartnerGoes) {
    SceneObject& g = ground();
    SceneObject& b = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    b.addComponent<RigidBody>();
    auto& rec = b.addComponent<Recorder>();
    frames(200); // settles and falls asleep
    EXPECT_TRUE(b.getComponent<RigidBody>()->isSleeping());
    EXPECT_EQ(rec.enters, 1);
    EXPECT_EQ(rec.exits, 0) << "falling asleep ends no contact";
    b.getComponent<RigidBody>()->wakeUp();
    frames(5);
    EXPECT_EQ(rec.enters, 1) << "waking starts none either";
    frames(200);
    EXPECT_TRUE(b.getComponent<RigidBody>()->isSleeping());
    scene->destroy(g);
    frames(20);
    EXPECT_EQ(rec.exits, 1) << "the ground going ends the contact of a sleeping crate";
    EXPECT_FALSE(b.getComponent<RigidBody>()->isSleeping());
    EXPECT_LT(b.transform().position().y, 0.4f) << "and the crate falls";
}
