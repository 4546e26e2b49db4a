#pragma once

// Internal to engine/physics: Bullet's dynamic-tree broadphase with pair finding cut down to the
// pairs the world can use. Not for game code.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace sl {

// A pair is only worth forming when one side is "live" (a trigger or a simulated body, marked
// by bit 1 of the collision object's user index 3, set before the object enters the world).
// Bullet pairs a proxy whose bounds grew out of their tree leaf against every leaf it touches;
// in a crowd that is every hit box against all the hit boxes and volumes around it, only for the
// pair filter to turn them all away. Here a proxy that is not live is paired against a second
// tree holding only the live proxies (each leaf there holds the live proxy's tree leaf), so its
// cost follows the live objects near it rather than everything near it. The pairs that form are
// the same: a live proxy still pairs against both of Bullet's trees, and a candidate from the
// live tree is kept only where the two tree leaves overlap, as Bullet requires.
// Rays and box queries are Bullet's own and see every proxy.
class Broadphase : public btDbvtBroadphase {
public:
    Broadphase() = default;
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Called for every active object in each step (bounds in metres, world space).
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // Bullet's forced update (pairs the proxy against everything), then the live tree follows.
    void setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                            btDispatcher* dispatcher);

private:
    // Brings the proxy's entry in the live tree in line with its mark and its tree leaf.
    void syncLive(btDbvtProxy* proxy);

    btDbvt mLive;       // leaf data: the live proxy
    btNodeStack mStack; // kept, so that pairing allocates nothing once warm
};

} // namespace sl
