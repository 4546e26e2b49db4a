/*
 * These tests drive single agents, pairs and a full crowd through short simulated walks on
 * hand-made floors. A typical test hands the navigation system its geometry, places an agent and
 * runs one frame, which bakes the mesh and joins the agent to the crowd. It then sets a
 * destination, ticks until the path is gone and compares the transform with the reported path
 * state. Requests made before that first frame are held, while those made with no place on the
 * mesh are refused. Log lines are counted to show that a repeated fault is reported once.
 */
#include "NavFixture.h"
#include "tests/support/TestScene.h"

#include "engine/scene/Transform.h"

#include <cmath>

using namespace sl;
using navtest::NavScene;

namespace {
// Distance in the floor plane. Height is left out because the baked surface may lie slightly above
// or below the y = 0 of the input.
float horizontal(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
} // namespace

// The wall blocks the straight 10 m line from z = -5 to z = 5, so the plan has to detour by x = 6.
// The test checks the planned corners first and then the walked positions, since a good plan could
// still be followed badly.
TEST_F(NavScene, PathGoesAroundAWallAndTheAgentFollowsIt) {
    nav.setBuildInput(navtest::floorWithWall());
    NavMeshAgent& a = agent({0, 0, -5});
    frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({0, 0, 5}));
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);

    // The corners lead through the gap past x = 6, so the path is much longer than 10 m.
    const std::vector<glm::vec3>& c = a.corners();
    // Start, end and at least one turn: two corners would mean a straight line through the wall.
    ASSERT_GE(c.size(), 3u);
    EXPECT_NEAR(horizontal(c.front(), {0, 0, -5}), 0, 0.05f);
    EXPECT_NEAR(horizontal(c.back(), {0, 0, 5}), 0, 0.05f);
    bool throughGap = false;
    for (const glm::vec3& p : c) throughGap = throughGap || p.x > 6.0f;
    EXPECT_TRUE(throughGap);
    // Touching the wall's end at (6, 0) would take two legs of sqrt(36 + 25) = 7.81 m, about 15.6
    // m. The clearance for the agent's radius pushes the turn further out, which brings the length
    // above 16 m.
    EXPECT_GT(a.remainingDistance(), 16.0f);

    // Walking there, the object never crosses the wall's footprint.
    for (int i = 0; i < 1200 && a.hasPath(); ++i) {
        frames(1);
        const glm::vec3 p = a.transform().position();
        // Tests the object's centre against the wall's real footprint, half a thickness of 0.25 m
        // on each side of z = 0. The assert ends the test at the first bad frame, so the message
        // names where it went in.
        ASSERT_FALSE(p.x < 6.0f && std::fabs(p.z) < 0.25f) << "inside the wall at frame " << i;
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_NEAR(horizontal(a.transform().position(), {0, 0, 5}), 0, 1e-4f);
}

TEST_F(NavScene, RemainingDistanceIsExactlyZeroAtTheDestination) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-5, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    EXPECT_NEAR(a.remainingDistance(), 10.0f, 0.05f);
    // Half a second, too short to cover 10 m, so the agent is caught between start and goal.
    frames(30);
    const float midway = a.remainingDistance();
    EXPECT_LT(midway, 10.0f);
    EXPECT_GT(midway, 0.0f);
    // With nothing in the way the rest of the path is one straight segment, so its length must
    // match the direct distance.
    EXPECT_NEAR(midway, horizontal(a.transform().position(), {5, 0, 0}), 0.05f);

    walk(a);
    EXPECT_FALSE(a.hasPath());
    // Exact comparisons from here on: game code may test the remaining distance against zero, so
    // coming to rest merely close to the goal would fail.
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(a.transform().position().x, a.destination().x);
    EXPECT_EQ(a.transform().position().z, a.destination().z);
    // Asking again for the same point neither re-plans nor moves it.
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    // The request is accepted, yet no path exists even before the next frame, so arriving again is
    // immediate.
    EXPECT_FALSE(a.hasPath());
    frames(5);
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

// The agent sets out 14 m from its goal and should lose its path about 3 m short, near x = 3.
TEST_F(NavScene, StoppingDistanceEndsThePathShort) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    a.stoppingDistance = 3;
    frames(1);
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    walk(a);
    EXPECT_FALSE(a.hasPath());
    frames(60); // braking settles
    const float left = horizontal(a.transform().position(), {6, 0, 0});
    // The path ends at the stopping distance while the agent is still moving, so braking may carry
    // it up to 0.15 m nearer.
    EXPECT_GT(left, 2.85f);
    EXPECT_LT(left, 3.1f);
    // Unlike a full arrival, the remaining distance does not drop to zero here; it keeps reporting
    // the gap that was left.
    EXPECT_NEAR(a.remainingDistance(), left, 0.05f);

    // A destination already within the stopping distance gives no path at all.
    ASSERT_TRUE(a.setDestination(a.transform().position() + glm::vec3(0, 0, 2)));
    // The target is 2 m away and the stopping distance 3 m. The call still returns true, so
    // success does not imply that a path exists.
    EXPECT_FALSE(a.hasPath());
}

TEST_F(NavScene, UnreachableIslandGivesAPartialPathToTheNearestPoint) {
    NavMeshBuildInput in;
    in.addQuad(-10, -5, 0, 5, 0); // the mainland ends at x = 0
    in.addQuad(4, -5, 10, 5, 0);  // an island beyond a 4 m gap
    nav.setBuildInput(in);
    NavMeshAgent& a = agent({-6, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({7, 0, 0}));
    // An unreachable goal still counts as an accepted request; only the status tells the caller
    // that the path falls short.
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(a.destination().x, 0.0f); // the reachable end is on the mainland's edge
    EXPECT_GT(a.destination().x, -1.0f);
    walk(a);
    // Arrival does not turn the status into Complete, so a caller can still tell afterwards that
    // the goal was missed.
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
    // Measured to the reachable end, not to the requested x = 7, which would leave more than 7 m.
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    EXPECT_LT(a.transform().position().x, 0.0f);

    // A destination far off the mesh (in the air beside it) also ends at the nearest mesh point.
    ASSERT_TRUE(a.setDestination({-6, 0, 20}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Partial);
    // The floor stops at z = 5 and the mesh keeps the agent's radius from its edge, so the end
    // lies nearer 4.5. The tolerance leaves room for that and for the voxel size.
    EXPECT_NEAR(a.destination().z, 5.0f, 0.8f);
}

TEST_F(NavScene, DisablingLeavesTheCrowdInPlaceAndEnablingRejoins) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    frames(30);
    const glm::vec3 stoppedAt = a.transform().position();
    a.setEnabled(false);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    // A disabled agent refuses the request instead of storing it for later, and this one refusal
    // accounts for the single log line counted below.
    EXPECT_FALSE(a.setDestination({8, 0, 0}));
    frames(30);
    EXPECT_EQ(a.transform().position(), stoppedAt);
    EXPECT_EQ(logLinesWith("disabled agent"), 1);

    a.setEnabled(true);
    // Checked without running a frame: rejoining happens inside the enabling call.
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath()); // the old path was dropped
    EXPECT_NEAR(horizontal(a.transform().position(), stoppedAt), 0, 1e-3f);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    walk(a);
    EXPECT_NEAR(horizontal(a.transform().position(), {8, 0, 0}), 0, 1e-4f);
}

// Each case runs in its own scene, so runners from earlier cases cannot take part in avoidance.
// The three pairs reach top speed after 2/4 = 0.5 s, 5/20 = 0.25 s and 1/100 = 0.01 s, the last
// being less than one frame.
TEST_F(NavScene, SpeedAndAccelerationLimitTheMovement) {
    struct Case {
        float speed, acceleration;
    };
    for (const Case c : {Case{2.0f, 4.0f}, Case{5.0f, 20.0f}, Case{1.0f, 100.0f}}) {
        sltest::TestScene s;
        NavigationSystem& sys = s.system<NavigationSystem>();
        sys.setCacheDirectory("");
        NavMeshBuildInput in;
        in.addQuad(-30, -5, 30, 5, 0);
        sys.setBuildInput(in);
        SceneObject& o = s.createObject("Runner");
        o.transform().setPosition({-25, 0, 0});
        NavMeshAgent& a = o.addComponent<NavMeshAgent>();
        a.speed = c.speed;
        a.acceleration = c.acceleration;
        const float dt = 1.0f / 60.0f;
        s.tick(dt);
        ASSERT_TRUE(a.setDestination({25, 0, 0}));
        float prevSpeed = 0, topSpeed = 0;
        glm::vec3 prev = o.transform().position();
        // Two seconds, in which even the fastest runner covers under 10 m of its 50 m, so braking
        // for the goal never disturbs the readings.
        for (int i = 0; i < 120; ++i) {
            s.tick(dt);
            const glm::vec3 p = o.transform().position();
            // Speed is taken from the distance the object really moved, so the limits hold for the
            // transform and not just for the velocity the agent reports.
            const float v = horizontal(p, prev) / dt;
            EXPECT_LE(v, c.speed * 1.01f + 1e-3f) << "speed " << c.speed << " frame " << i;
            // Only gains are limited here; slowing down gives a negative difference and passes.
            // For the first case a frame may add 4/60 = 0.067 m/s, plus 5 percent and a small
            // rounding margin.
            EXPECT_LE(v - prevSpeed, c.acceleration * dt * 1.05f + 1e-3f) << "acceleration " << c.acceleration;
            EXPECT_LE(glm::length(a.velocity()), c.speed * 1.01f + 1e-3f);
            topSpeed = std::max(topSpeed, v);
            prevSpeed = v;
            prev = p;
        }
        // Without a lower bound, an agent that never moved would pass every check above.
        EXPECT_GT(topSpeed, c.speed * 0.95f) << "reaches its top speed " << c.speed;
    }
}

TEST_F(NavScene, SpeedZeroAndIsStoppedHaltTheAgentButKeepThePath) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    // With such strong braking, 3.5 m/s is gone in 3.5 ms, so the agent is at rest well before the
    // held position is read.
    a.acceleration = 1000;
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    frames(20);
    a.isStopped = true;
    frames(10);
    const glm::vec3 held = a.transform().position();
    frames(20);
    EXPECT_NEAR(horizontal(a.transform().position(), held), 0, 1e-3f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    // Set with no frame after the stop is released, so the agent gets no chance to move and the
    // same held position serves both checks.
    a.speed = 0;
    frames(20);
    EXPECT_NEAR(horizontal(a.transform().position(), held), 0, 1e-3f);
    a.speed = 3.5f;
    walk(a);
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavScene, TurnsTowardTravelAtTheAngularSpeed) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0}); // faces +z
    a.angularSpeed = 90;
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0})); // travel along +x: a 90 degree turn
    frames(30);                                 // 0.5 s: at most 45 degrees
    const glm::vec3 f = a.transform().forward();
    // Yaw from +z towards +x: 0 degrees at the start and 90 once the agent faces its travel
    // direction.
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_GT(yaw, 20.0f);
    EXPECT_LE(yaw, 45.5f);
    // Brings the total to 1.5 s, more than the 1 s that a 90 degree turn takes at this rate.
    frames(60);
    EXPECT_NEAR(a.transform().forward().x, 1.0f, 1e-3f);
}

TEST_F(NavScene, AgentOffTheMeshReportsAnInvalidPathOnce) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({40, 0, 40}, "Lost");
    frames(1);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(a.setDestination({0, 0, 0}));
    EXPECT_FALSE(a.hasPath());
    // Infinity rather than zero, so an agent with no route cannot be mistaken for one that has
    // arrived.
    EXPECT_EQ(a.remainingDistance(), INFINITY);
    frames(10);
    // Together with the earlier call this makes six refused requests, yet only one log line is
    // expected for the object.
    for (int i = 0; i < 5; ++i) a.setDestination({1, 0, float(i)});
    EXPECT_EQ(a.transform().position(), glm::vec3(40, 0, 40));
    EXPECT_EQ(logLinesWith("/Lost"), 1);

    // Warped back onto the mesh it walks again.
    ASSERT_TRUE(a.warp({0, 0, 0}));
    EXPECT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({3, 0, 0}));
    EXPECT_EQ(a.pathStatus(), NavMeshPathStatus::Complete);
    walk(a);
    EXPECT_NEAR(a.transform().position().x, 3.0f, 1e-4f);
}

TEST_F(NavScene, BadValuesAreRejectedWithALogLine) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({0, 0, 0});
    frames(1);
    EXPECT_FALSE(a.setDestination({NAN, 0, 0}));
    EXPECT_FALSE(a.warp({0, INFINITY, 0}));
    EXPECT_FALSE(a.hasPath());
    // These are plain fields, so nothing can refuse the assignment; the bad values are replaced
    // during the next frame.
    a.speed = NAN;
    a.radius = -1;
    frames(1);
    EXPECT_EQ(a.speed, 3.5f);
    EXPECT_EQ(a.radius, 0.5f);
    // One line for each bad value: the destination, the warp target, the speed and the radius.
    EXPECT_EQ(logLinesWith("rejected"), 4);
    ASSERT_TRUE(a.setDestination({2, 0, 0}));
    walk(a);
    EXPECT_TRUE(std::isfinite(a.transform().position().x));
    EXPECT_EQ(a.remainingDistance(), 0.0f);
}

TEST_F(NavScene, MovingTheTransformWarpsAndKeepsTheDestination) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    frames(10);
    // Writes the transform behind the agent's back. The next frame has to take this as a new
    // position instead of pulling the object back to its old place in the crowd.
    a.transform().setPosition({0, 0, 6});
    frames(1);
    // The frame that notices the move may also walk one step, about 3.5/60 = 0.06 m, hence the
    // loose tolerance.
    EXPECT_NEAR(a.transform().position().z, 6.0f, 0.2f);
    EXPECT_TRUE(a.hasPath());
    walk(a);
    EXPECT_NEAR(horizontal(a.transform().position(), {8, 0, 0}), 0, 1e-4f);
}

TEST_F(NavScene, DestinationSetBeforeTheBakeIsPendingThenPlanned) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-5, 0, 0});
    // No frame has run, so there is no mesh to plan on yet. The call returns true because the
    // request is kept for the bake.
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    frames(1);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    walk(a);
    EXPECT_NEAR(a.transform().position().x, 5.0f, 1e-4f);
}

TEST_F(NavScene, AgentsAvoidEachOther) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-6, 0, 0}, "A");
    NavMeshAgent& b = agent({6, 0, 0}, "B");
    frames(1);
    // Each agent heads for the other's starting point along the same line, which makes a head-on
    // meeting certain unless they steer.
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    ASSERT_TRUE(b.setDestination({-6, 0, 0}));
    // Starts above any distance possible on this floor, so the first frame replaces it.
    float closest = 100;
    for (int i = 0; i < 600 && (a.hasPath() || b.hasPath()); ++i) {
        frames(1);
        closest = std::min(closest, horizontal(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.7f); // two 0.5 m radii never overlap by much
    EXPECT_NEAR(horizontal(a.transform().position(), {6, 0, 0}), 0, 1e-4f);
    EXPECT_NEAR(horizontal(b.transform().position(), {-6, 0, 0}), 0, 1e-4f);
}

TEST_F(NavScene, DestroyingAnAgentRemovesItFromTheCrowd) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({0, 0, 0});
    agent({2, 0, 0}, "Other");
    frames(1);
    EXPECT_EQ(nav.agentCount(), 2u);
    // The count is read only after further frames, so the test does not require the removal to be
    // immediate.
    scene.destroy(a.object());
    frames(2);
    EXPECT_EQ(nav.agentCount(), 1u);
}

TEST_F(NavScene, ZeroTimeScaleFreezesAgents) {
    nav.setBuildInput(navtest::openFloor());
    NavMeshAgent& a = agent({-8, 0, 0});
    frames(1);
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    frames(10);
    const glm::vec3 at = a.transform().position();
    scene.time().setTimeScale(0);
    frames(30);
    // Exact equality: the frames still run at time scale zero, but none may shift the agent even
    // slightly.
    EXPECT_EQ(a.transform().position(), at);
    EXPECT_TRUE(a.hasPath());
    scene.time().setTimeScale(1);
    frames(10);
    EXPECT_GT(a.transform().position().x, at.x);
}

TEST_F(NavScene, AgentsPastTheCrowdCapacityStayPutWithALogLine) {
    nav.setBuildInput(navtest::openFloor());
    // Set before the first frame, when the agents join, so the one created first takes the only
    // slot.
    nav.setMaxAgents(1);
    NavMeshAgent& first = agent({0, 0, 0}, "First");
    NavMeshAgent& second = agent({2, 0, 0}, "Second");
    frames(1);
    EXPECT_TRUE(first.isOnNavMesh());
    EXPECT_FALSE(second.isOnNavMesh());
    EXPECT_EQ(second.pathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(second.setDestination({5, 0, 0}));
    frames(5);
    EXPECT_EQ(logLinesWith("/Second: the crowd is full"), 1);
    // Freeing the slot lets it in when it is enabled again.
    first.setEnabled(false);
    // Second was still enabled while it had no slot, so it is switched off first to make the next
    // call a real change.
    second.setEnabled(false);
    second.setEnabled(true);
    EXPECT_TRUE(second.isOnNavMesh());
    ASSERT_TRUE(second.setDestination({5, 0, 0}));
    walk(second);
    EXPECT_NEAR(second.transform().position().x, 5.0f, 1e-4f);
}
