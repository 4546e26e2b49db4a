/*
 * Extends Bullet's two-tree broadphase with trees of its own, one per layer for static pieces,
 * kinematic parts and bodiless triggers; live proxies with a body stay in Bullet's trees. rehome
 * decides where a proxy lives, and pairProxy tests its leaf against the trees it can meet and puts
 * the overlaps into Bullet's pair cache. A proxy's stage, home and leaf have to agree, because
 * removal finds the right tree through them. Ray, box and bounds queries ask Bullet's trees first
 * and then the added ones.
 */
#include "engine/physics/Broadphase.h"

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <bit>

namespace sl {

namespace {

// The stage of a proxy kept in one of our trees (Bullet's stages are 0..STAGECOUNT).
constexpr int kOwnStage = -1;

// The kinds of our trees: tree index = kind * 32 + layer.
constexpr int kStatic = 0, kKinematic = 1, kBodilessTrigger = 2;

// Bullet's proxy with the tree of ours that holds it (-1: one of Bullet's trees; set by rehome
// whenever the proxy is placed).
struct Proxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    int home = -1;
};

// The cast holds because createProxy allocates every proxy of this broadphase as a Proxy.
int& homeOf(btDbvtProxy* p) { return static_cast<Proxy*>(p)->home; }

// The tree of ours a proxy belongs in now, or -1 for Bullet's trees.
int treeOf(const btDbvtProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o) return -1;
    const int bits = o->getUserIndex3(), layer = o->getUserIndex2();
    const bool live = bits & 1, body = bits & 2;
    // Bit 1 marks a live object and bit 2 one with a body. On layer 5, bits 0 give tree 5, bits 2
    // give 37 and bits 1 give 69, while bits 3 give -1. A layer outside 0 to 31 also falls back to
    // Bullet's trees.
    if ((live && body) || layer < 0 || layer >= 32) return -1;
    return (live ? kBodilessTrigger : body ? kKinematic : kStatic) * 32 + layer;
}

// The stage lists, as Bullet keeps them (links[0] previous, links[1] next).
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    // The item becomes the new head, so it has no predecessor.
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    // An item without a predecessor is the head, so the list itself has to move on to the next
    // one.
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Pairs a proxy with each leaf of a tree it overlaps (Bullet's own tree collider).
struct TreePairs : btDbvt::ICollide {
    btDbvtBroadphase* bp = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        // A proxy in one of Bullet's trees is tested against the tree that holds its own leaf, so
        // it meets itself there.
        if (na == nb) return;
        bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data), static_cast<btDbvtProxy*>(nb->data));
        // Bullet's collide step uses this count when it decides how many cached pairs to recheck
        // for cleanup.
        ++bp->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

struct RayLeaves : btDbvt::ICollide {
    btBroadphaseRayCallback* cb = nullptr;
    void Process(const btDbvtNode* leaf) override { cb->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

// Collects the union of the filter groups in a tree, which lets rayTest skip the tree as a whole.
struct GroupsOf : btDbvt::ICollide {
    std::uint32_t bits = 0;
    void Process(const btDbvtNode* leaf) override {
        bits |= std::uint32_t(static_cast<btDbvtProxy*>(leaf->data)->m_collisionFilterGroup);
    }
};

struct BoxLeaves : btDbvt::ICollide {
    btBroadphaseAabbCallback* cb = nullptr;
    void Process(const btDbvtNode* leaf) override { cb->process(static_cast<btDbvtProxy*>(leaf->data)); }
};

} // namespace

Broadphase::~Broadphase() {
    for (btDbvt& t : mTrees) t.clear();
}

// Takes the proxy out of its current tree, if it has one, and inserts it where its object's flags
// and layer now place it. The removal must come first, while stage and home still name the old
// place. The caller updates the stored bounds and looks for pairs.
void Broadphase::rehome(btDbvtProxy* proxy, const btDbvtVolume& aabb) {
    if (proxy->leaf) {
        if (proxy->stage == kOwnStage) {
            mTrees[std::size_t(homeOf(proxy))].remove(proxy->leaf);
            noteFilled(homeOf(proxy));
        } else {
            m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
            listRemove(proxy, m_stageRoots[proxy->stage]);
        }
    }
    const int tree = treeOf(proxy);
    homeOf(proxy) = tree;
    mGroupsDirty = true;
    if (tree >= 0) {
        proxy->leaf = mTrees[std::size_t(tree)].insert(aabb, proxy);
        noteFilled(tree);
        proxy->stage = kOwnStage;
        // Proxies in the added trees are on no stage list, so the links must not keep pointing at
        // old neighbours.
        proxy->links[0] = proxy->links[1] = nullptr;
    } else {
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        proxy->stage = m_stageCurrent;
        listAppend(proxy, m_stageRoots[m_stageCurrent]);
    }
}

void Broadphase::pairProxy(btDbvtProxy* proxy) {
    TreePairs pairs;
    pairs.bp = this;
    pairs.proxy = proxy;
    // Everything can make events with a live proxy that has a body.
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, pairs);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, pairs);
    // Of our kinds: static pieces with nothing more, parts of kinematic bodies with bodiless
    // triggers and the reverse, and a live proxy with a body with all three.
    const int home = homeOf(proxy);
    // A proxy from Bullet's trees keeps the full range of kinds. One with home 37 is kinematic (37
    // / 32 = 1), so both ends become the bodiless triggers.
    int kindLo = 0, kindHi = kKinds - 1;
    if (home >= 0) {
        const int kind = home / 32;
        // Static pieces have already been tested against Bullet's trees above and meet none of the
        // added ones.
        if (kind == kStatic) return;
        kindLo = kindHi = kind == kKinematic ? kBodilessTrigger : kKinematic;
    }
    const int layer = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2();
    // Without a world no layer is filtered out.
    const std::uint32_t meets = world ? world->layersCollidingWith(layer) : 0xffffffffu;
    // Visits one tree per set bit: countr_zero gives the lowest layer and left &= left - 1 clears
    // it. Filled layers 1 and 4 with meets covering 0 and 1 leave only layer 1, which is tree 33
    // for the kinematic kind.
    for (int kind = kindLo; kind <= kindHi; ++kind)
        for (std::uint32_t left = mFilled[std::size_t(kind)] & meets; left; left &= left - 1) {
            const btDbvt& t = mTrees[std::size_t(kind * 32 + std::countr_zero(left))];
            mPairing.collideTTpersistentStack(t.m_root, proxy->leaf, pairs);
        }
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    // As Bullet creates a proxy; Bullet's destroyProxy frees it the same way.
    auto* proxy = new (btAlignedAlloc(sizeof(Proxy), 16))
        Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++m_gid;
    // A null leaf tells rehome that there is no earlier place to remove the proxy from.
    proxy->leaf = nullptr;
    // The tree is chosen from the object's user indices, so they have to be set before the proxy
    // is created; a later change is picked up by the next setAabb.
    rehome(proxy, btDbvtVolume::FromMM(aabbMin, aabbMax));
    if (!m_deferedcollide) pairProxy(proxy);
    return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet's version indexes its stage lists by stage, which kOwnStage is not valid for, so
    // proxies in the added trees are taken down here.
    if (proxy->stage != kOwnStage) {
        btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
        return;
    }
    mTrees[std::size_t(homeOf(proxy))].remove(proxy->leaf);
    noteFilled(homeOf(proxy));
    // Cached pairs point at the proxy, so they have to go before its memory is freed.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Also covers objects that change between static, kinematic and live while they exist, since
    // the old tree would pair them by the wrong rules.
    if (treeOf(proxy) != homeOf(proxy)) { // changed kind or layer: as a forced update
        setAabbForceUpdate(absproxy, aabbMin, aabbMax, nullptr);
        return;
    }
    ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool docollide = false;
    btDbvt* tree = nullptr;
    if (proxy->stage == kOwnStage) {
        tree = &mTrees[std::size_t(homeOf(proxy))];
    } else if (proxy->stage == STAGECOUNT) { // fixed -> dynamic set
        // Bullet moves proxies that have stayed still into its fixed set; an update brings this
        // one back to the dynamic set and always searches for pairs.
        m_sets[1].remove(proxy->leaf);
        proxy->leaf = m_sets[0].insert(aabb, proxy);
        docollide = true;
    } else {
        tree = &m_sets[0];
    }
    if (tree) { // Bullet's update of a moved leaf
        ++m_updates_call;
        if (Intersect(proxy->leaf->volume, aabb)) { // moving
            const btVector3 delta = aabbMin - proxy->m_aabbMin;
            // Predicts motion as half the box's size times m_prediction, signed by the movement of
            // the minimum corner. A box 2 wide moving towards -x gets -m_prediction on x.
            btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
            if (delta[0] < 0) velocity[0] = -velocity[0];
            if (delta[1] < 0) velocity[1] = -velocity[1];
            if (delta[2] < 0) velocity[2] = -velocity[2];
            // Returns false while the new box still fits inside the enlarged leaf volume; the tree
            // and pairs then need no work.
            if (tree->update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                ++m_updates_done;
                docollide = true;
            }
        } else { // teleporting
            // The new box does not touch the old volume, so it is stored without margin or
            // prediction.
            tree->update(proxy->leaf, aabb);
            ++m_updates_done;
            docollide = true;
        }
    }
    // Written only now because the movement above is measured against the previous bounds.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    if (proxy->stage != kOwnStage) {
        // Moving to the current stage's list restarts the wait before Bullet treats the proxy as
        // fixed. The old stage is needed to unlink it, so it is overwritten afterwards.
        listRemove(proxy, m_stageRoots[proxy->stage]);
        proxy->stage = m_stageCurrent;
        listAppend(proxy, m_stageRoots[m_stageCurrent]);
    }
    if (!docollide) return;
    m_needcleanup = true;
    if (!m_deferedcollide) pairProxy(proxy);
}

void Broadphase::setAabbForceUpdate(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                    btDispatcher*) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    rehome(proxy, btDbvtVolume::FromMM(aabbMin, aabbMax));
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    m_needcleanup = true;
    // Pairs are searched at once, whatever m_deferedcollide says.
    pairProxy(proxy);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Bullet's step only tends its own two sets, so each added tree gets one small incremental
    // rebalancing pass here.
    for (btDbvt& t : mTrees)
        if (t.m_root) t.optimizeIncremental(1);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    // The group bits are rebuilt only after a rehome. Destroying a proxy may leave extra bits
    // behind, which at worst lets a ray visit a tree it could have skipped.
    if (mGroupsDirty) {
        mGroupsDirty = false;
        for (std::size_t i = 0; i < mTrees.size(); ++i) {
            GroupsOf groups;
            if (mTrees[i].m_root) btDbvt::enumLeaves(mTrees[i].m_root, groups);
            mTreeGroups[i] = groups.bits;
        }
    }
    RayLeaves leaves;
    leaves.cb = &rayCallback;
    // Bodiless triggers are the last kind, so stopping at tree 64 leaves them all out.
    const std::size_t end = rayTriggers ? mTrees.size() : std::size_t(kBodilessTrigger * 32);
    for (std::size_t i = 0; i < end; ++i)
        if (btDbvt& t = mTrees[i]; t.m_root && (mTreeGroups[i] & rayLayers))
            t.rayTestInternal(t.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                              rayCallback.m_lambda_max, aabbMin, aabbMax, mStack, leaves);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    BoxLeaves leaves;
    leaves.cb = &callback;
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Unlike rays, box queries visit every filled tree, so filtering by layer is left to the
    // callback. mStack is shared with rayTest, so a callback must not start another query on this
    // broadphase.
    for (btDbvt& t : mTrees)
        if (t.m_root) t.collideTVNoStackAlloc(t.m_root, bounds, mStack, leaves);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    // With both of its sets empty, Bullet returns a box at the origin. The first added tree then
    // replaces that box instead of growing it; otherwise a lone piece from 10 to 12 would give
    // bounds from 0 to 12.
    bool any = m_sets[0].m_root || m_sets[1].m_root;
    for (const btDbvt& t : mTrees) {
        if (!t.m_root) continue;
        const btVector3 lo = t.m_root->volume.Mins(), hi = t.m_root->volume.Maxs();
        if (any) {
            aabbMin.setMin(lo);
            aabbMax.setMax(hi);
        } else {
            aabbMin = lo;
            aabbMax = hi;
            any = true;
        }
    }
}

} // namespace sl
