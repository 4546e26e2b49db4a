/*
 * Moves a scene object over the navigation mesh by means of a dtCrowd agent. join() takes a crowd
 * slot and puts the agent on the mesh, and plan() searches a path at once and writes it straight
 * into the agent's corridor. beforeCrowdUpdate() carries outside moves of the transform and
 * changed fields into the crowd; afterCrowdUpdate() tests for arrival and writes the result back
 * to the transform. mIndex is negative while the agent has no slot, and the Detour state may be
 * touched only while it is not.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavigationSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sl {

const char* pathStatusName(NavMeshPathStatus s) {
    switch (s) {
    case NavMeshPathStatus::Complete: return "Complete";
    case NavMeshPathStatus::Partial: return "Partial";
    case NavMeshPathStatus::Invalid: return "Invalid";
    }
    return "?";
}

namespace {

constexpr float kArrive = 0.1f;        // m: closer than this the agent is put on its destination
constexpr float kMaxSearch = 64.0f;    // m: how far around a destination the mesh is searched
constexpr int kMaxPath = 1024;         // polygons of a planned path
constexpr int kMaxCorridor = 250;      // dtCrowd's corridors hold 256 polygons
constexpr int kMaxStraight = 256;      // corners of a straight path

bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string fmt(const glm::vec3& v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return b;
}

glm::vec3 vec(const float* p) { return glm::vec3(p[0], p[1], p[2]); }

// Nearest mesh point to p, searching boxes that double in size from `first` up to `limit` metres.
bool nearestOnMesh(const dtNavMeshQuery& q, const dtQueryFilter& filter, const glm::vec3& p, glm::vec3 first,
                   float limit, dtPolyRef& ref, glm::vec3& out) {
    // Small boxes come first so that a close point is found cheaply. From (1, 2, 1) with a limit
    // of 64 the boxes grow to (2, 4, 2), (4, 8, 4) and so on until each side is clipped to 64.
    // Every component of `first` must be above zero, or doubling would never reach the limit.
    for (glm::vec3 ext = first;; ext *= 2.0f) {
        ext = glm::min(ext, glm::vec3(limit));
        ref = 0;
        // The query also succeeds when the box holds no polygon, so the reference has to be tested
        // too.
        if (dtStatusSucceed(q.findNearestPoly(&p.x, &ext.x, &filter, &ref, &out.x)) && ref) return true;
        if (ext.x >= limit && ext.y >= limit && ext.z >= limit) return false;
    }
}

} // namespace

NavMeshAgent::~NavMeshAgent() {
    if (mSystem) mSystem->removeAgent(*this);
}

void NavMeshAgent::describe(Describer& d) {
    d.field("speed", speed, {0, 100, "m/s"});
    d.field("acceleration", acceleration, {0, 1000, "m/s^2"});
    d.field("angularSpeed", angularSpeed, {0, 100000, "deg/s"});
    d.field("stoppingDistance", stoppingDistance, {0, 1000, "m"});
    d.field("radius", radius, {0.01, 50, "m"});
    d.field("height", height, {0.01, 50, "m"});
    d.field("baseOffset", baseOffset, {-50, 50, "m"});
    d.field("isStopped", isStopped);
    d.field("updatePosition", updatePosition);
    d.field("updateRotation", updateRotation);
    d.op("resetPath", [this] { resetPath(); });
}

std::string NavMeshAgent::label() const { return "NavMeshAgent " + object().path(); }

// One flag serves all reasons, so an agent that fails every frame logs a single line. place() and
// plan() clear it on success, which lets a later failure be logged again.
void NavMeshAgent::logOnce(const std::string& what) {
    if (mLogged) return;
    mLogged = true;
    Log::write(label() + ": " + what);
}

void NavMeshAgent::awake() {}

void NavMeshAgent::onEnable() {
    mSystem = &scene().system<NavigationSystem>();
    mSystem->addAgent(*this);
}

// mSystem is kept here, so a set pointer does not mean the agent is enabled; setDestination() asks
// for that separately.
void NavMeshAgent::onDisable() {
    if (mSystem) mSystem->removeAgent(*this);
}

void NavMeshAgent::onDestroy() {
    if (mSystem) mSystem->removeAgent(*this);
    // Cleared so that the destructor does not call the system a second time.
    mSystem = nullptr;
}

void NavMeshAgent::join() {
    if (!mSystem || !mSystem->crowd() || mIndex >= 0) return;
    dtCrowd& crowd = *mSystem->crowd();
    pushParams(true); // validates the fields; does nothing else while out of the crowd
    // Read now because place() clears mHasPath. A destination given before there was a mesh is
    // planned at the end of this method.
    const bool replan = mHasPath || mPending;
    const glm::vec3 pos = transform().position() - glm::vec3(0, baseOffset, 0);
    // The slot is taken with zeroed parameters, since pushParams() can only send the real ones
    // once mIndex is known.
    dtCrowdAgentParams ap{};
    mIndex = crowd.addAgent(&pos.x, &ap);
    if (mIndex < 0) {
        mStatus = NavMeshPathStatus::Invalid;
        mHasPath = mPending = false;
        logOnce("the crowd is full; the agent does not move");
        return;
    }
    pushParams(true);
    // Any comparison with NaN is false, so until a position is written the transform counts as
    // moved.
    mLastWritten = glm::vec3(NAN);
    if (!place(pos, false)) return;
    if (replan) plan(mRequested);
}

// Resets the path state even when the crowd is already gone. mRequested survives, but with
// mHasPath and mPending cleared a later join() does not plan to it by itself.
void NavMeshAgent::leave() {
    if (mIndex >= 0 && mSystem && mSystem->crowd()) mSystem->crowd()->removeAgent(mIndex);
    mIndex = -1;
    mHasPath = mArrived = mPending = false;
    mCorners.clear();
    mStraightDirty = false;
    mStraightLength = 0;
}

// Checks the public fields, then sends them to the crowd if they changed. `force` is needed after
// joining, because a new slot lacks the values even when they equal those last pushed.
void NavMeshAgent::pushParams(bool force) {
    // 0: any finite value, 1: >= 0, 2: > 0.
    struct Check {
        const char* name;
        float& value;
        float& good;
        int rule;
    };
    Check checks[] = {{"speed", speed, mGood.speed, 1},          {"acceleration", acceleration, mGood.acceleration, 1},
                      {"radius", radius, mGood.radius, 2},        {"height", height, mGood.height, 2},
                      {"angularSpeed", angularSpeed, mGoodAngular, 1},
                      {"stoppingDistance", stoppingDistance, mGoodStopping, 1},
                      {"baseOffset", baseOffset, mGoodOffset, 0}};
    for (Check& c : checks) {
        const bool bad = !std::isfinite(c.value) || (c.rule == 1 && c.value < 0.0f) || (c.rule == 2 && c.value <= 0.0f);
        if (bad) {
            Log::write(label() + ": " + c.name + " = " + std::to_string(c.value) + " rejected, keeping " +
                       std::to_string(c.good));
            // The field itself is put back, so a bad value is reported once and not on every
            // frame. With a last good speed of 3.5, setting -1 logs a line and leaves 3.5.
            c.value = c.good;
        }
        c.good = c.value;
    }
    const Params p{speed, acceleration, radius, height, isStopped};
    if (mIndex < 0 || !mSystem || !mSystem->crowd()) return;
    if (!force && p == mPushed) return;
    mPushed = p;
    dtCrowdAgentParams ap{};
    ap.radius = p.radius;
    ap.height = p.height;
    ap.maxAcceleration = p.acceleration;
    // A stopped agent keeps its slot and its path and only gets a top speed of zero, so it walks
    // on when isStopped is cleared.
    ap.maxSpeed = p.stopped ? 0.0f : p.speed;
    // Both ranges grow with the agent: a radius of 0.5 m gives 6 m for neighbours and walls and 15
    // m for shortening the path.
    ap.collisionQueryRange = p.radius * 12.0f;
    ap.pathOptimizationRange = p.radius * 30.0f;
    // An agent held still (a soldier standing to shoot) has no speed to choose: avoidance would
    // sample only the zero velocity that it gets without it, so it is left out (it is most of
    // the crowd's cost).
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (ap.maxSpeed > 0) ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    ap.obstacleAvoidanceType = 0;
    ap.queryFilterType = 0;
    ap.separationWeight = 2.0f;
    ap.userData = this;
    mSystem->crowd()->updateAgentParameters(mIndex, &ap);
}

// Puts the agent on the mesh point nearest to p by rewriting its crowd state directly; it must
// already hold a slot. The destination is dropped unless keepDestination is set and a path was
// active.
bool NavMeshAgent::place(const glm::vec3& p, bool keepDestination) {
    dtCrowd& crowd = *mSystem->crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(mIndex);
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    const float h = std::max(radius * 2.0f, 1.0f);
    // The search stays close, so an agent is not pulled onto a distant surface. With radius 0.5
    // and height 2 the first box reaches 1 m sideways and 2 m up and down, and the last one 2 m
    // each way.
    if (!finite3(p) || !nearestOnMesh(*mSystem->query(), *crowd.getFilter(0), p, glm::vec3(h, std::max(height, 1.0f), h),
                                      std::max(h, height), ref, onMesh)) {
        // The crowd does not move agents in this state, and afterCrowdUpdate() leaves their
        // transform alone.
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        crowd.resetMoveTarget(mIndex);
        dtVset(ag->vel, 0, 0, 0);
        mStatus = NavMeshPathStatus::Invalid;
        mHasPath = mArrived = false;
        mCorners.clear();
        // Remembering the current position means beforeCrowdUpdate() tries again only after the
        // object has been moved.
        mLastWritten = transform().position();
        logOnce("not on the navigation mesh at " + fmt(p) + "; it stays where it is");
        return false;
    }
    dtVcopy(ag->npos, &onMesh.x);
    // The corridor has to start at the polygon under the new position. The boundary, neighbours,
    // corners and velocities below belong to the old place and are dropped with it.
    ag->corridor.reset(ref, &onMesh.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    crowd.resetMoveTarget(mIndex);
    mLogged = false;
    // Must be read before mHasPath is cleared on the next line.
    const bool replan = keepDestination && mHasPath;
    mHasPath = mArrived = false;
    mStatus = NavMeshPathStatus::Complete;
    mCorners.clear();
    // A zero time step writes the position but leaves the rotation as it is.
    writeTransform(0.0f);
    if (replan) plan(mRequested);
    return true;
}

// True means the request was accepted, which includes a destination that waits for a mesh and a
// path that ends short of the target.
bool NavMeshAgent::setDestination(const glm::vec3& target) {
    if (!finite3(target)) {
        Log::write(label() + ": setDestination " + fmt(target) + " rejected (not finite)");
        return false;
    }
    if (!mSystem || !isActiveAndEnabled()) {
        logOnce("setDestination on a disabled agent is ignored");
        return false;
    }
    if (!mSystem->crowd()) { // no mesh yet: planned once it is baked
        mRequested = mDestination = target;
        mHasDestination = mPending = true;
        return true;
    }
    // Asking again for the same target, within 1 mm on each axis, costs no new search, so callers
    // may repeat it every frame. This also holds after arrival.
    if (mHasDestination && (mHasPath || mArrived) && mStatus != NavMeshPathStatus::Invalid &&
        glm::all(glm::lessThan(glm::abs(target - mRequested), glm::vec3(1e-3f))))
        return true;
    return plan(target);
}

// Searches the path within the call, without the crowd's own request queue, so status and corners
// are known on return. A failure leaves the agent without a path and with status Invalid.
bool NavMeshAgent::plan(const glm::vec3& target) {
    mPending = false;
    if (mIndex < 0) return false;
    dtCrowd& crowd = *mSystem->crowd();
    dtNavMeshQuery& q = *mSystem->query();
    const dtQueryFilter& filter = *crowd.getFilter(0);
    dtCrowdAgent* ag = crowd.getEditableAgent(mIndex);
    auto fail = [&](const std::string& why) {
        mStatus = NavMeshPathStatus::Invalid;
        mHasPath = mArrived = false;
        mCorners.clear();
        if (ag->state == DT_CROWDAGENT_STATE_WALKING) crowd.resetMoveTarget(mIndex);
        logOnce(why);
        return false;
    };
    mRequested = target;
    mHasDestination = true;
    if (ag->state != DT_CROWDAGENT_STATE_WALKING || !ag->corridor.getFirstPoly())
        return fail("no path to " + fmt(target) + ": the agent is not on the navigation mesh");

    dtPolyRef endRef = 0;
    glm::vec3 endPos;
    const float r = std::max(radius, 0.1f);
    if (!nearestOnMesh(q, filter, target, glm::vec3(2 * r, std::max(height, 1.0f), 2 * r), kMaxSearch, endRef, endPos))
        return fail("no navigation mesh within " + std::to_string(int(kMaxSearch)) + " m of the destination " + fmt(target));

    dtPolyRef path[kMaxPath];
    int n = 0;
    // An unreachable goal is not an error for Detour: it returns the path to the polygon it found
    // nearest to the goal. The last polygon shows which case it is.
    const dtStatus st = q.findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, &endPos.x, &filter, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n <= 0) return fail("path search to " + fmt(target) + " failed");

    const bool reached = path[n - 1] == endRef;
    glm::vec3 end = endPos;
    dtPolyRef endPoly = endRef;
    if (!reached) {
        endPoly = path[n - 1];
        // For a path that falls short, the agent heads for the point of the last polygon that is
        // closest to the goal.
        q.closestPointOnPoly(endPoly, &endPos.x, &end.x, nullptr);
    }
    const glm::vec2 off(target.x - endPos.x, target.z - endPos.z);
    // A target beside the mesh counts as Partial even if the path reaches its end polygon. With
    // radius 0.5, a target 0.6 m from the mesh is over the 0.55 m allowed.
    const bool offMesh = glm::length(off) > r + 0.05f || std::fabs(target.y - endPos.y) > std::max(height, 1.0f);

    ag->corridor.setCorridor(&end.x, path, std::min(n, kMaxCorridor));
    ag->boundary.reset();
    ag->partial = !reached;
    // These fields put the agent in the state of a finished crowd request: a valid target, no
    // queued search and no replan wanted. The crowd then steers along the corridor from its next
    // step.
    ag->targetRef = endPoly;
    dtVcopy(ag->targetPos, &end.x);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;

    mStatus = (!reached || offMesh) ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    mDestination = end;
    mHasPath = true;
    mArrived = false;
    mLogged = false;
    computeStraightPath();
    // A target already within reach ends the move here, before any crowd step.
    if (mStraightLength <= std::max(stoppingDistance, kArrive)) arrive(mStraightLength);
    return true;
}

// Ends the move. Within 0.1 m, or with no real stopping distance, the agent is set exactly on its
// destination; otherwise it keeps its velocity and brakes, and the distance left is remembered.
void NavMeshAgent::arrive(float distance) {
    dtCrowd& crowd = *mSystem->crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(mIndex);
    // Saved first because resetMoveTarget() clears the target reference.
    const dtPolyRef endPoly = ag->targetRef;
    crowd.resetMoveTarget(mIndex);
    mLastPos = vec(ag->npos);
    if (distance <= kArrive || stoppingDistance < kArrive) {
        dtVcopy(ag->npos, &mDestination.x);
        if (endPoly) ag->corridor.reset(endPoly, &mDestination.x);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        ag->desiredSpeed = 0;
        mRemainingAtRest = 0.0f;
    } else {
        mRemainingAtRest = distance;
    }
    mHasPath = false;
    mArrived = true;
    mCorners.clear();
    mStraightDirty = false;
    mStraightLength = mRemainingAtRest;
}

// Rebuilds the cached corners and length from the current corridor. It is const because the
// getters call it on demand; without a path it leaves an empty list and a length of 0.
void NavMeshAgent::computeStraightPath() const {
    mStraightDirty = false;
    mCorners.clear();
    mStraightLength = 0.0f;
    if (!mHasPath || mIndex < 0 || !mSystem || !mSystem->crowd()) return;
    const dtCrowdAgent* ag = mSystem->crowd()->getAgent(mIndex);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() <= 0) return;
    float pts[kMaxStraight * 3];
    int n = 0;
    mSystem->query()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), pts, nullptr, nullptr, &n,
                                       kMaxStraight, 0);
    for (int i = 0; i < n; ++i) {
        mCorners.push_back(vec(pts + 3 * i));
        // The first corner is the agent's own position, so lengths are added from the second on.
        // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7 m.
        if (i > 0) mStraightLength += glm::length(mCorners[i] - mCorners[i - 1]);
    }
}

void NavMeshAgent::beforeCrowdUpdate() {
    if (mIndex < 0) return;
    if (updatePosition) {
        const glm::vec3 p = transform().position();
        // Written as a negated comparison so that a NaN in mLastWritten also counts as a move.
        // Shifts of up to 1 mm are ignored; a larger one places the agent anew and plans again to
        // its destination.
        if (!(glm::length(p - mLastWritten) <= 1e-3f)) place(p - glm::vec3(0, baseOffset, 0), true);
    }
    pushParams(false);
}

void NavMeshAgent::afterCrowdUpdate(float dt) {
    if (mIndex < 0) return;
    const dtCrowdAgent* ag = mSystem->crowd()->getAgent(mIndex);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    // Only marks the cached corners as stale, so agents whose path nobody asks about cost no
    // straight path query.
    mStraightDirty = true;
    if (mHasPath) {
        const glm::vec3 pos = vec(ag->npos);
        float d = 0.0f;
        bool exact = true;
        if (ag->ncorners == 0) {
            d = glm::length(vec(ag->targetPos) - pos);
        } else {
            glm::vec3 prev = pos;
            for (int i = 0; i < ag->ncorners; ++i) {
                const glm::vec3 c = vec(ag->cornerVerts + 3 * i);
                d += glm::length(c - prev);
                prev = c;
            }
            // The crowd keeps just the next few corners. If the last of them is not the end of the
            // path, d is too short, and the full length is worked out below only when d would
            // already mean arrival.
            exact = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        }
        // Short of a stopping distance the agent brakes in time to halt there: its braking
        // distance at full deceleration is v^2 / 2a.
        float stopAt = std::max(stoppingDistance, kArrive);
        if (stoppingDistance >= kArrive && acceleration > 0.0f) {
            const float v = glm::length(vec(ag->vel));
            // At 4 m/s with a deceleration of 8 m/s^2 the agent needs 16 / 16 = 1 m, so with a
            // stopping distance of 2 m it starts to brake 3 m before the end.
            stopAt += v * v / (2.0f * acceleration);
        }
        if (d <= stopAt && !exact) {
            computeStraightPath();
            d = mStraightLength;
        }
        if (d <= stopAt) arrive(d);
    } else if (mArrived && mRemainingAtRest > 0.0f) {
        // Braking after stopping short: what it still covers comes off the distance left.
        mRemainingAtRest = std::max(0.0f, mRemainingAtRest - glm::length(vec(ag->npos) - mLastPos));
    }
    mLastPos = vec(ag->npos);
    writeTransform(dt);
}

// Copies the crowd's position to the transform and turns the object towards its velocity. The two
// flags work independently, so a caller can take over either one.
void NavMeshAgent::writeTransform(float dt) {
    if (mIndex < 0) return;
    const dtCrowdAgent* ag = mSystem->crowd()->getAgent(mIndex);
    Transform& t = transform();
    if (updatePosition) {
        t.setPosition(vec(ag->npos) + glm::vec3(0, baseOffset, 0));
        // Read back from the transform so that the next frame compares two values from the same
        // source.
        mLastWritten = t.position();
    }
    if (updateRotation && dt > 0.0f) {
        const glm::vec2 v(ag->vel[0], ag->vel[2]);
        // Below 0.05 m/s the direction of the velocity means little, so the agent keeps its
        // facing.
        if (glm::length(v) > 0.05f) {
            // With x as the first argument, 0 degrees faces +z and 90 degrees faces +x.
            const float want = glm::degrees(std::atan2(v.x, v.y));
            const glm::vec3 f = t.forward();
            // A forward vector that points straight up or down has no heading, so the wanted one
            // is taken at once.
            float have = (f.x * f.x + f.z * f.z) > 1e-8f ? glm::degrees(std::atan2(f.x, f.z)) : want;
            // Brings the turn into -180 to 180 degrees so that it goes the short way. From 170 to
            // -170 the difference is -340; adding 540 gives 200, and taking off 180 leaves a turn
            // of 20.
            float delta = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
            const float step = angularSpeed * dt;
            delta = std::clamp(delta, -step, step);
            // The rotation is rebuilt about the y axis alone, so any pitch or roll is lost.
            t.setRotation(glm::angleAxis(glm::radians(have + delta), glm::vec3(0, 1, 0)));
        }
    }
}

glm::vec3 NavMeshAgent::velocity() const {
    if (mIndex < 0 || !mSystem || !mSystem->crowd()) return glm::vec3(0.0f);
    return vec(mSystem->crowd()->getAgent(mIndex)->vel);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    if (mIndex < 0 || !mSystem || !mSystem->crowd()) return glm::vec3(0.0f);
    return vec(mSystem->crowd()->getAgent(mIndex)->dvel);
}

// Infinity for an invalid or still waiting path keeps a test such as "remaining <=
// stoppingDistance" from passing too early. With no destination at all the result is 0.
float NavMeshAgent::remainingDistance() const {
    if (mStatus == NavMeshPathStatus::Invalid || mPending) return INFINITY;
    if (!mHasPath) return mArrived ? mRemainingAtRest : 0.0f;
    if (mStraightDirty) computeStraightPath();
    return mStraightLength;
}

// The reference is to the cache, which later calls and crowd steps may rewrite; copy it to keep
// it.
const std::vector<glm::vec3>& NavMeshAgent::corners() const {
    if (mHasPath && mStraightDirty) computeStraightPath();
    return mCorners;
}

// p is a point at mesh level, and the object ends up baseOffset above it. A successful warp
// cancels the current path.
bool NavMeshAgent::warp(const glm::vec3& p) {
    if (!finite3(p)) {
        Log::write(label() + ": warp to " + fmt(p) + " rejected (not finite)");
        return false;
    }
    if (mIndex < 0) {
        if (!mSystem || !mSystem->crowd()) { // not on a mesh yet: just move
            transform().setPosition(p + glm::vec3(0, baseOffset, 0));
            return true;
        }
        logOnce("warp on an agent out of the crowd is ignored");
        return false;
    }
    mHasPath = false;
    return place(p, false);
}

void NavMeshAgent::resetPath() {
    if (mIndex >= 0 && mSystem && mSystem->crowd()) mSystem->crowd()->resetMoveTarget(mIndex);
    mHasPath = mArrived = mPending = mHasDestination = false;
    // Clears the status of a failed search, but an agent that is off the mesh stays Invalid.
    if (mStatus != NavMeshPathStatus::Invalid || isOnNavMesh()) mStatus = NavMeshPathStatus::Complete;
    mCorners.clear();
    mStraightLength = 0;
    mStraightDirty = false;
}

// Holding a slot is not enough: place() leaves an agent in the crowd in the invalid state when no
// mesh is near.
bool NavMeshAgent::isOnNavMesh() const {
    return mIndex >= 0 && mSystem && mSystem->crowd() &&
           mSystem->crowd()->getAgent(mIndex)->state == DT_CROWDAGENT_STATE_WALKING;
}

} // namespace sl
