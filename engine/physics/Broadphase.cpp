#include "engine/physics/Broadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace sl {

namespace {

bool markedLive(const btDbvtProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    return o && (o->getUserIndex3() & 1);
}

// Bullet's proxy with the leaf it has in the live tree (null while not live).
struct Proxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    btDbvtNode* live = nullptr;
};

btDbvtNode*& liveLeaf(btDbvtProxy* p) { return static_cast<Proxy*>(p)->live; }

// The stage lists, as Bullet keeps them (links[0] previous, links[1] next).
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Pairs a proxy with each leaf of a Bullet tree it overlaps (Bullet's own tree collider).
struct TreePairs : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data), static_cast<btDbvtProxy*>(nb->data));
        ++bp->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

// Pairs a proxy that is not live with the live proxies whose tree leaves it overlaps.
struct LivePairs : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* n) override {
        auto* live = static_cast<btDbvtProxy*>(n->data);
        if (live == proxy || !Intersect(live->leaf->volume, proxy->leaf->volume)) return;
        bp->m_paircache->addOverlappingPair(live, proxy);
        ++bp->m_newpairs;
    }
};

} // namespace

Broadphase::~Broadphase() { mLive.clear(); }

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    // As Bullet creates a proxy (its destroyProxy frees this one), paired against everything.
    auto* proxy = new (btAlignedAlloc(sizeof(Proxy), 16))
        Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    const btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = m_stageCurrent;
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    listAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!m_deferedcollide) {
        TreePairs pairs;
        pairs.bp = this;
        pairs.proxy = proxy;
        m_sets[0].collideTVNoStackAlloc(m_sets[0].m_root, aabb, mStack, pairs);
        m_sets[1].collideTVNoStackAlloc(m_sets[1].m_root, aabb, mStack, pairs);
    }
    syncLive(proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(absproxy);
    if (btDbvtNode*& leaf = liveLeaf(p)) {
        mLive.remove(leaf);
        leaf = nullptr;
    }
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
}

void Broadphase::syncLive(btDbvtProxy* p) {
    btDbvtNode*& leaf = liveLeaf(p);
    if (!markedLive(p)) {
        if (leaf) mLive.remove(leaf);
        leaf = nullptr;
        return;
    }
    if (!leaf) {
        leaf = mLive.insert(p->leaf->volume, p);
    } else if (!leaf->volume.Contain(p->leaf->volume)) {
        btDbvtVolume v = p->leaf->volume;
        mLive.update(leaf, v);
    }
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher*) {
    // Bullet's update of the proxy's leaf, unchanged; only the pairing at the end differs.
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool docollide = false;
    if (proxy->stage == STAGECOUNT) { // fixed -> dynamic set
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        docollide = true;
    } else {
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) { // moving
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                docollide = true;
            }
        } else { // teleporting
            m_sets[0].update(proxy->leaf, aabb);
            ++m_updates_done;
            docollide = true;
        }
    }
    listRemove(proxy, m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    proxy->stage = m_stageCurrent;
    listAppend(proxy, m_stageRoots[m_stageCurrent]);
    if (!docollide) return;
    syncLive(proxy);
    m_needcleanup = true;
    if (m_deferedcollide) return;
    if (liveLeaf(proxy)) {
        TreePairs pairs;
        pairs.bp = this;
        pairs.proxy = proxy;
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
    } else {
        LivePairs pairs;
        pairs.bp = this;
        pairs.proxy = proxy;
        mLive.collideTVNoStackAlloc(mLive.m_root, proxy->leaf->volume, mStack, pairs);
    }
}

void Broadphase::setAabbForceUpdate(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                    btDispatcher* dispatcher) {
    btDbvtBroadphase::setAabbForceUpdate(proxy, aabbMin, aabbMax, dispatcher);
    syncLive(static_cast<btDbvtProxy*>(proxy));
}

} // namespace sl
