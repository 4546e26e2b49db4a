#pragma once

#include "engine/nav/NavMeshPathStatus.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace sl {

class NavigationSystem;

// An agent that walks its object over the scene's navigation mesh. Setting a destination plans
// the path at once (pathPending() is true only until the first mesh is baked); each frame the
// NavigationSystem moves the agent and writes its transform: position = point on the mesh raised
// by baseOffset, heading turned toward the direction of travel at angularSpeed.
//
// An agent arrives when its remaining path is within stoppingDistance (or 0.1 m): it then has no
// path any more (hasPath() false). With a stopping distance it starts braking early enough to
// halt at that distance; with a stopping distance under 0.1 m it is put exactly on the
// destination and remainingDistance() reads exactly 0.
// Disabling the component takes the agent out of the crowd where it stands and drops its path.
// Moving the transform from outside (with updatePosition on) warps the agent there.
class NavMeshAgent : public Component {
    SL_COMPONENT(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;            // top speed, m/s, >= 0
    float acceleration = 8.0f;     // m/s^2, >= 0 (0: the velocity no longer changes)
    float angularSpeed = 120.0f;   // turning of the heading, degrees/s, >= 0
    float stoppingDistance = 0.0f; // arrive this far (path length, m) before the destination
    float radius = 0.5f;           // m, > 0; for avoidance between agents
    float height = 2.0f;           // m, > 0
    float baseOffset = 0.0f;       // transform height above the mesh, m
    bool isStopped = false;        // keeps the path but brakes to a halt
    bool updatePosition = true;    // write the transform's position
    bool updateRotation = true;    // turn the transform toward the direction of travel

    void describe(Describer& d) override;

    // Plans a path to the mesh point nearest `target` (searching up to 64 m around it). Returns
    // false (with one log line) when the agent is disabled, off the mesh, the target is not
    // finite, or no mesh point is near. Setting the same destination again does not re-plan.
    bool setDestination(const glm::vec3& target);
    // Where the agent is going: the reachable end of its path (the requested point until planned).
    glm::vec3 destination() const { return mDestination; }
    // True while the agent follows a path it has not finished.
    bool hasPath() const { return mHasPath; }
    bool pathPending() const { return mPending; }
    NavMeshPathStatus pathStatus() const { return mStatus; }
    // Actual and wanted velocity, m/s, world space; zero when out of the crowd.
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;
    // Metres along the path to its end. Exactly 0 once the agent stands on its destination; 0 with
    // no destination; the distance left when it stopped short by stoppingDistance; infinity for
    // an invalid path.
    float remainingDistance() const;
    // The corners of the current path from the agent's position to its end (empty without a path).
    const std::vector<glm::vec3>& corners() const;
    // Puts the agent on the mesh point nearest p (within 64 m) and drops its path. False (and a
    // log line) when no mesh is near or p is not finite.
    bool warp(const glm::vec3& p);
    void resetPath();
    // In the crowd and standing on the mesh.
    bool isOnNavMesh() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavigationSystem;
    struct Params {
        float speed, acceleration, radius, height;
        bool stopped;
        bool operator==(const Params&) const = default;
    };
    void join();  // into the crowd (the system has a mesh)
    void leave(); // out of the crowd
    void beforeCrowdUpdate();
    void afterCrowdUpdate(float dt);
    void pushParams(bool force);
    bool place(const glm::vec3& p, bool keepDestination);
    bool plan(const glm::vec3& target);
    void arrive(float distance);
    void computeStraightPath() const;
    void writeTransform(float dt);
    void logOnce(const std::string& what);
    std::string label() const;

    NavigationSystem* mSystem = nullptr;
    int mIndex = -1; // crowd slot, -1 when out of the crowd
    glm::vec3 mDestination{0.0f};
    glm::vec3 mRequested{0.0f};
    glm::vec3 mLastWritten{0.0f};
    glm::vec3 mLastPos{0.0f}; // crowd position after the last update
    NavMeshPathStatus mStatus = NavMeshPathStatus::Complete;
    bool mHasPath = false;
    bool mPending = false;
    bool mHasDestination = false;
    bool mArrived = false;
    bool mLogged = false;
    float mRemainingAtRest = 0.0f;
    Params mPushed{};
    Params mGood{3.5f, 8.0f, 0.5f, 2.0f, false}; // last accepted values, restored over bad ones
    float mGoodAngular = 120.0f, mGoodStopping = 0.0f, mGoodOffset = 0.0f;
    mutable bool mStraightDirty = true;
    mutable float mStraightLength = 0.0f;
    mutable std::vector<glm::vec3> mCorners;
};

} // namespace sl
