#pragma once

// Internal to engine/physics: Bullet's dynamic-tree broadphase with pair finding cut down to the
// pairs the world can use. Not for game code.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>

namespace sl {

class PhysicsWorld;

// A pair is only worth forming when one side is "live" (a trigger or a simulated body, marked
// by bit 1 of the collision object's user index 3) and the world's layer matrix lets the two
// layers (user index 2) meet; both are set before an object enters the world, and an object
// whose layer, matrix entry or kind changes is paired again (setAabbForceUpdate) or re-enters.
// Bullet keeps every proxy in one pair of trees, and a proxy whose bounds grow out of their leaf
// is paired against every leaf it touches: in a crowd, each hit box against all the hit boxes
// and volumes around it, only for the pair filter to turn them away. Here only live proxies are
// in Bullet's trees; the others ("quiet": hit boxes, static geometry, kinematic bodies) are in
// one tree per layer. A quiet proxy is paired against the live ones alone, and a live one against
// the live ones and the quiet trees of the layers its layer meets, so a crowd's cost follows what
// can make events near it. The pairs that form are the ones the filter kept before. Rays and box
// queries visit both kinds.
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

    std::array<btDbvt, 32> mQuiet; // leaf data: the quiet proxy
    std::array<std::uint32_t, 32> mQuietGroups{}; // each quiet tree's filter groups together
    bool mGroupsDirty = true;
    btNodeStack mStack;            // kept, so that pairing and queries allocate nothing once warm
};

} // namespace sl
