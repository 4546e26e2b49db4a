#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Transform.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace sl {

class Scene;
class SceneObject;
class Collider;
class RigidBody;
class Joint;
class WheelVehicle;
class Behaviour;
struct ColliderRec;
struct BodyRec;
struct JointRec;
struct VehicleRec;
struct WorldParts;
struct TransformLink;
struct MergedGeometry;

// The scene's rigid-body world (scene.system<PhysicsWorld>()). Colliders, bodies and joints
// register themselves while enabled and active. Each fixed step (physicsStep) it
//  1. applies structural changes (new or removed colliders and bodies, changed shapes, triggers,
//     kinematic switches, settings) and pushes transforms that game code moved into the bodies,
//  2. advances the simulation by exactly the fixed step (one substep),
//  3. writes simulated dynamic bodies back into their transforms,
//  4. delivers contact begin/end and trigger enter/exit, each once, after the step: to the
//     behaviours of the collider's object and, when different, of its rigid body's object.
// Queries see the poses of the last step. Main thread only.
//
// Only what changed is touched: the transforms of bodies and colliders report their moves
// (TransformWatcher), Bullet reports the bodies it moved (their motion states), and pairs of
// objects that both sleep keep their contact state without being looked at.
class PhysicsWorld : public SceneSystem, private TransformWatcher {
public:
    static constexpr float kMaxRayLength = 100000.0f; // metres; longer rays are shortened to this

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Runs before the other systems' fixed steps.
    int order() const override { return -100; }
    // One fixed step of dt seconds (non-finite or non-positive dt is refused with a log line;
    // more than 0.1 s is clamped to 0.1).
    void physicsStep(float dt) override;

    glm::vec3 gravity() const { return mGravity; }
    void setGravity(const glm::vec3& g); // m/s^2

    // The 32x32 layer collision matrix; every pair collides by default. Symmetric.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    bool layersCollide(int layerA, int layerB) const;
    // The layers that `layer` collides with, one bit each (all of them for a layer outside 0..31).
    std::uint32_t layersCollidingWith(int layer) const {
        return layer >= 0 && layer < 32 ? mMatrix[std::size_t(layer)] : 0xffffffffu;
    }
    // The matrix every new world starts from (the project's layer settings); changing it does
    // not touch worlds that exist already.
    static void setDefaultLayerCollision(int layerA, int layerB, bool collide);
    static bool defaultLayersCollide(int layerA, int layerB);
    // Back to every pair colliding.
    static void resetDefaultLayerCollision();

    // Every layer except "Ignore Raycast".
    static LayerMask defaultRaycastLayers();

    // The nearest hit along a ray (dir need not be unit; zero or non-finite input reports no
    // hit with a log line). maxDistance in metres, clamped to kMaxRayLength.
    bool raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
                 LayerMask mask = defaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    bool raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance = kMaxRayLength,
                 LayerMask mask = defaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along a ray, nearest first, one per collider. `out` is cleared; returns its size.
    int raycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, std::vector<RaycastHit>& out,
                   LayerMask mask = defaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    // The nearest hit on the segment start..end.
    bool linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                  LayerMask mask = defaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    bool linecast(const glm::vec3& start, const glm::vec3& end, LayerMask mask = defaultRaycastLayers(),
                  QueryTriggers triggers = QueryTriggers::Ignore);
    // The first collider a sphere of `radius` metres meets when swept from `origin` along `dir`
    // for up to maxDistance metres; hit.distance is how far its centre travelled, hit.point the
    // contact. Colliders on `ignore` or below it are passed through (a camera's own character).
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance, RaycastHit& hit,
                    LayerMask mask = defaultRaycastLayers(), QueryTriggers triggers = QueryTriggers::Ignore,
                    const SceneObject* ignore = nullptr);
    // Colliders whose shape overlaps the sphere, written into `buffer` (at most its size, in
    // the broadphase's order); returns the number written. Radius in metres, >= 0.
    int overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                      LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
    // The same, appending every overlapping collider to `out`.
    int overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                      LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);

    // Merges the static boxes and meshes placed so far (no body, not triggers) into one BVH
    // triangle mesh per layer, so that a ray or contact against the level's geometry costs what
    // one mesh costs. Queries, contacts and layers still report each piece's own collider; a
    // piece that moves, changes or goes leaves the mesh (rebuilt before the next step). The
    // level loader calls this once a level is built. Returns the number of pieces merged.
    int mergeStaticGeometry();
    std::size_t mergedPieceCount() const;

    std::size_t colliderCount() const { return mColliders.size(); }
    std::size_t bodyCount() const { return mBodies.size(); }
    long stepCount() const { return mStepCount; }
    // Bullet's world, for engine tools and benchmarks only.
    btDiscreteDynamicsWorld& bulletWorld();

    // Engine use: registration by the components (onEnable / onDisable).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void addVehicle(WheelVehicle& v);
    void removeVehicle(WheelVehicle& v);
    // Engine use: applies pending structural changes now (queries call it).
    void flush();
    // Engine use: applies a body's changed settings (kinematic, mass, gravity...) now, so that a
    // force or velocity set in the same frame acts on the new state.
    void syncBody(RigidBody& b);
    // Engine use: a body has a movePosition / moveRotation for the next step.
    void queueMove(BodyRec& b);

private:
    struct PairKey {
        std::uint64_t a, b;
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        PairKey key;
        Handle<Collider> a, b;
        // The two Bullet objects, while both records stand (detaching a collider clears them).
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        bool trigger = false;
        glm::vec3 relVelocity{0.0f}; // b's minus a's, m/s
        int count = 0;
        std::array<glm::vec3, 4> points{}, normals{}; // normals from b towards a
        std::array<float, 4> separations{};
    };

    void assignCollider(ColliderRec& r);
    void detachCollider(ColliderRec& r);
    void wakeBodiesNear(btCollisionObject& o);
    void stampColliderProxy(ColliderRec& r);
    void stampBodyProxy(BodyRec& b);
    void refreshLayers();
    void notePairLayer(btCollisionObject& o); // before it enters the broadphase
    void keepRecord(std::unique_ptr<TransformLink> l);
    void keepRecord(std::unique_ptr<ColliderRec> r);
    void keepRecord(std::unique_ptr<BodyRec> r);
    void pairAgain(btCollisionObject& o);
    void rebuildBody(BodyRec& b);
    void syncBodySettings(BodyRec& b);
    void buildJoint(JointRec& j);
    void makeConstraint(JointRec& j); // Bullet's constraint from the joint's kept frames
    void dropJoint(JointRec& j);
    void dropJointsOf(BodyRec& b);
    void refreshJoint(JointRec& j);
    void refreshJointsOf(BodyRec& b);
    void buildVehicle(VehicleRec& v);
    void dropVehicle(VehicleRec& v);
    void driveVehicles(float dt);
    void rebuildMerged(MergedGeometry& m);
    void unmerge(ColliderRec& r, bool rejoinWorld);
    void refreshMerged();
    void transformMoved(Transform& t) override;
    TransformLink& linkOf(Transform& t);
    void unlink(TransformLink& l);
    void linkCollider(ColliderRec& r);
    void unlinkCollider(ColliderRec& r);
    void forgetPairsOf(const btCollisionObject* o);
    void pushBodyPose(BodyRec& b);
    // Pushes a simulated body that game code moved back out of the static geometry
    // it was moved into (see PhysicsWorldStep.cpp).
    void recoverFromPenetration(BodyRec& b);
    void colliderMoved(ColliderRec& r, std::vector<ColliderRec*>& rebuild);
    void preStep();
    void postStep();
    // The pairs touching after this step into `out`; false (and `out` untouched) when they are
    // exactly the last step's.
    bool collectPairs(std::vector<Pair>& out);
    void deliver(const std::vector<Pair>& begun, const std::vector<Pair>& ended);
    template <class Sink>
    void overlapInto(const glm::vec3& centre, float radius, LayerMask mask, QueryTriggers triggers, Sink&& sink);
    bool validRay(const glm::vec3& origin, const glm::vec3& dir, float& maxDistance, glm::vec3& unit) const;

    Scene& mScene;
    std::unique_ptr<WorldParts> mParts;
    std::vector<std::unique_ptr<ColliderRec>> mColliders;
    std::vector<std::unique_ptr<BodyRec>> mBodies;
    std::vector<std::unique_ptr<JointRec>> mJoints;
    std::vector<std::unique_ptr<VehicleRec>> mVehicles;
    std::vector<Pair> mPairs; // touching at the end of the last step, sorted by key
    std::vector<Pair> mPairNext, mPairScratch, mFound, mBegun, mEnded;
    // mPairs' two objects each, packed, for the per-step look at which pairs sleep.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> mPairObjects;
    std::vector<std::unique_ptr<TransformLink>> mLinks;
    std::vector<std::unique_ptr<MergedGeometry>> mMerged;
    bool mMergedDirty = false;
    std::vector<TransformLink*> mMoved;       // transforms moved since the last step
    std::vector<BodyRec*> mMoves;             // bodies with a movePosition / moveRotation pending
    std::vector<BodyRec*> mWritten;           // bodies Bullet moved in this step
    std::vector<BodyRec*> mActive;            // bodies Bullet moved in the last step
    std::vector<std::pair<std::uint64_t, BodyRec*>> mWriteOrder; // (depth, order) and body
    std::vector<std::unique_ptr<ColliderRec>> mFreeColliders; // records kept for reuse
    std::vector<std::unique_ptr<BodyRec>> mFreeBodies;
    std::vector<std::unique_ptr<TransformLink>> mFreeLinks;
    std::vector<Collider*> mBelowScratch;
    std::vector<ColliderRec*> mPartsScratch;
    std::vector<ColliderRec*> mRebuildScratch;
    std::vector<Handle<Behaviour>> mTargets;
    const Transform* mWritingBack = nullptr;  // the transform the step is writing, not a move
    std::array<std::uint32_t, 32> mMatrix{};
    glm::vec3 mGravity{0.0f, -9.81f, 0.0f};
    long mStepCount = 0;
    std::uint64_t mColliderOrder = 0; // the last ColliderRec::order given
    std::uint64_t mSeenLayerChanges = 0;
    bool mDirty = false;
    bool mMatrixChanged = false; // every object is paired again at the next flush
    bool mDelivering = false;
};

} // namespace sl
