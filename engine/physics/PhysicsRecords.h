#pragma once

// Internal to engine/physics: the world's bookkeeping behind each component. Not for game code.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sl {

class Collider;
class RigidBody;
class Joint;
class Transform;
struct BodyRec;
struct ColliderRec;
struct MergedGeometry;

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline bool finite3(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What a mesh or terrain shape refers to.
struct ShapeArrays {
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> floats;
    std::vector<int> ints;
};

// A built shape and whatever data it refers to (boxes, spheres and capsules, most of a level's
// and every character's colliders, refer to none).
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<ShapeArrays> arrays; // made by meshes and terrain
    ShapeArrays& data() {
        if (!arrays) arrays = std::make_unique<ShapeArrays>();
        return *arrays;
    }
};

// What a Bullet collision object's user index says its user pointer is.
enum RecKind { kColliderRec = 1, kBodyRec = 2, kMergedRec = 3 };

// What the world keeps on one watched transform: the body whose object it is, and every
// collider on it. Its transform reports moves to the world (Transform::setWatcher).
struct TransformLink {
    Transform* transform = nullptr;
    BodyRec* body = nullptr;
    std::vector<ColliderRec*> colliders;
    bool queued = false; // in the world's list of moved transforms
    std::size_t index = 0; // in the world's list of links
};

struct ColliderRec {
    Collider* collider = nullptr;
    // The collider's place in this world (Collider::physicsOrder). Pairs are ordered by it, so the
    // order in which contact and trigger events arrive depends on this scene's own history alone,
    // not on which handle slots earlier scenes of the process left free.
    std::uint64_t order = 0;
    BodyRec* body = nullptr;   // owner, null for static geometry
    int childIndex = -1;       // index in the body's compound (solid colliders of a body)
    ShapeData shape;
    // Own collision object: static geometry, and triggers of bodies (which follow the body).
    std::unique_ptr<btCollisionObject> object;
    btTransform local = btTransform::getIdentity(); // relative to the body's origin
    std::array<float, 8> params{};
    glm::vec3 scale{1.0f};
    bool trigger = false;
    bool assigned = false; // placed in the world (or deliberately left out)
    bool failed = false;   // shape could not be built; retried when its parameters change
    TransformLink* link = nullptr;
    // Static geometry merged into its layer's mesh: `object` then stays out of the world.
    MergedGeometry* merged = nullptr;
    btDbvtNode* mergedLeaf = nullptr;
    std::size_t mergedFirst = 0, mergedCount = 0; // its triangles in the mesh
};

// The level's static pieces of one layer merged into one BVH triangle mesh (one collision
// object), with a map from each triangle back to the piece it came from, and the pieces' own
// bounds for overlap queries, which test each piece's own shape.
struct MergedGeometry {
    int layer = 0;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> vertices;
    std::vector<int> indices;
    std::vector<ColliderRec*> pieceOfTriangle; // null for a piece that has left, until the rebuild
    std::vector<ColliderRec*> pieces;
    btDbvt bounds;
    bool dirty = false; // a piece has left: rebuild before the next step
};

// Bullet's write-back of a simulated body: it lists the body as moved in this step.
struct BodyMotion : btMotionState {
    BodyRec* rec = nullptr;
    std::vector<BodyRec*>* written = nullptr;
    void getWorldTransform(btTransform& out) const override;
    void setWorldTransform(const btTransform& pose) override;
};

struct BodyRec {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRec*> solids;   // compound children, index = child index
    std::vector<ColliderRec*> triggers; // follower objects
    bool shapeDirty = true;
    bool inWorld = false;
    // Settings last applied to Bullet.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, kinematic = false, freezeRotation = false;
    int constraints = -1;
    btVector3 preStepVelocity{0, 0, 0};
    bool hasMove = false, hasRotate = false;
    glm::vec3 movePos{0.0f};
    glm::quat moveRot{1, 0, 0, 0};
    bool moveQueued = false; // in the world's list of pending moves
    bool written = false;    // in the world's list of bodies Bullet moved this step
    TransformLink* link = nullptr;
    BodyMotion motion;
    bool divergeLogged = false; // a diverging body is reported once, then reset quietly
};

inline void BodyMotion::getWorldTransform(btTransform& out) const { out = rec->rb->getWorldTransform(); }
inline void BodyMotion::setWorldTransform(const btTransform&) {
    if (!rec->written) {
        rec->written = true;
        written->push_back(rec);
    }
}

// A joint is built (its frames taken) as soon as both bodies are in the world; Bullet's
// constraint for a joint between two bodies is made only when one of them first simulates, from
// the frames taken then, since a ragdoll's bodies stay kinematic for most of their lives and a
// constraint is most of a ragdoll joint's memory.
struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;
    BodyRec* b = nullptr;
    bool built = false;
    bool hinge = false;
    bool inWorld = false; // the constraint is in Bullet's world (not while both ends are kinematic)
    float limits[3] = {0, 0, 0}; // radians: hinge low, high, limited (0 or 1); cone-twist swing 1, swing 2, twist
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
};

} // namespace sl

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace sl {

class WheelVehicle;

struct VehicleRec {
    WheelVehicle* vehicle = nullptr;
    BodyRec* body = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> bt;
    std::size_t builtWheels = 0;
    float lastDt = 0.02f;
};

} // namespace sl
