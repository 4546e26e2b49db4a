#pragma once

// Internal to engine/physics: Bullet's dynamic-tree broadphase with pair finding cut down to the
// pairs the world can use. Not for game code.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>

namespace sl {

class PhysicsWorld;

// A pair is only worth forming when one side is "live" (a trigger or a simulated body, marked
// by bit 1 of the collision object's user index 3), the two do not both lack a body (bit 2) and
// the world's layer matrix lets their layers (user index 2) meet; all three are set before an
// object enters the world, and an object whose layer, matrix entry or kind changes is paired
// again (setAabbForceUpdate) or re-enters. Bullet keeps every proxy in one pair of trees, and a
// proxy whose bounds grow out of their leaf is paired against every leaf it touches: in a crowd,
// each hit box and each soldier's volume against all the hit boxes and volumes around it, only
// for the pair filter to turn them away. Here only live proxies with a body (simulated bodies,
// triggers on bodies) are in Bullet's trees; the others sit in one tree per kind and layer:
// static pieces, parts of kinematic bodies ("quiet": neither can make an event with the other),
// and triggers without a body (which make events only with something that has one). Each proxy
// is paired against Bullet's trees, and against those of the other trees its kind can make
// events with and whose layer its layer meets, so a crowd's cost follows what can make events
// near it. The pairs that form are the ones the filter kept before. Rays and box queries visit
// every tree, less those a ray's layers or its ignoring of triggers rule out.
class Broadphase : public btDbvtBroadphase {
public:
    Broadphase() = default;
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    // The layer bits (proxy filter groups) the next ray or sweep can accept: a quiet tree whose
    // proxies carry none of them is not visited. All bits outside a query (PhysicsWorld sets it
    // around its own queries; Bullet's other users, such as vehicle wheels, see everything).
    std::uint32_t rayLayers = 0xffffffffu;
    // Whether the next ray or sweep can accept a trigger: if not, the trees of bodiless triggers
    // are not visited (set like rayLayers).
    bool rayTriggers = true;
    // To be called whenever a proxy's filter group is stamped.
    void groupsChanged() { mGroupsDirty = true; }

    // The world whose layer matrix decides which quiet trees a live proxy looks at (set once).
    const PhysicsWorld* world = nullptr;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Called for every active object in each step (bounds in metres, world space).
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // Moves the proxy to the tree its current kind and layer belong in, takes the bounds as given
    // and pairs it against everything it can pair with (a layer or matrix change).
    void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher);
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    // Takes the proxy out of whichever tree holds it and puts it, with these bounds, in the one
    // it belongs in now.
    void rehome(btDbvtProxy* proxy, const btDbvtVolume& aabb);
    void pairProxy(btDbvtProxy* proxy);

    // Trees by kind (static pieces, parts of kinematic bodies, bodiless triggers) times layer.
    static constexpr int kKinds = 3, kTrees = kKinds * 32;
    std::array<btDbvt, kTrees> mTrees;               // leaf data: the proxy
    std::array<std::uint32_t, kTrees> mTreeGroups{}; // each tree's filter groups together
    std::array<std::uint32_t, kKinds> mFilled{};     // by kind, the layers whose tree has leaves
    void noteFilled(int tree) {
        const std::uint32_t bit = 1u << (tree % 32);
        std::uint32_t& f = mFilled[std::size_t(tree / 32)];
        f = mTrees[std::size_t(tree)].m_root ? f | bit : f & ~bit;
    }
    bool mGroupsDirty = true;
    // Kept, so that pairing and queries allocate nothing once warm: the stack of queries, and
    // an empty tree whose pair-walking stack serves every walk of our trees.
    btNodeStack mStack;
    btDbvt mPairing;
};

} // namespace sl
