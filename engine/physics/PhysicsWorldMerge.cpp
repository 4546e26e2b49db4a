/*
 * Bakes static boxes and triangle meshes into one world-space triangle mesh per layer, so that the
 * world holds a single collision object where it held many. Merging takes a piece's own object out
 * of the world but keeps it alive, because its shape and pose are read again at every rebuild and
 * by the overlap queries. Triangle order links a hit back to its piece, so the triangle lists and
 * the piece table must grow in step. A piece that leaves only marks its layer dirty, and the mesh
 * is rebuilt later by refreshMerged or by the next merge.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/Log.h"

#include <algorithm>

namespace sl {

// ---- static geometry merged into one mesh per layer ----

namespace {

// Pieces that already belong to a mesh are turned down, so merging again picks up only what has
// been added since.
bool mergeable(const ColliderRec& r) {
    if (!r.assigned || r.failed || r.body || r.trigger || !r.object || r.merged || !r.shape.shape) return false;
    const int type = r.shape.shape->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Appends the piece's triangles in world space.
void appendTriangles(const ColliderRec& r, std::vector<float>& vertices, std::vector<int>& indices) {
    const btTransform& pose = r.object->getWorldTransform();
    // Indices in a piece count from its own first vertex, so they are shifted by the vertices
    // already there: after one box (24 floats) the next piece starts at 8.
    const int base = int(vertices.size() / 3);
    auto vertex = [&](const btVector3& local) {
        const btVector3 w = pose * local;
        vertices.insert(vertices.end(), {w.x(), w.y(), w.z()});
    };
    const btCollisionShape* s = r.shape.shape.get();
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+x, -y, +z). The
        // face table below relies on this numbering and winds its triangles so that their normals
        // point outwards.
        for (int i = 0; i < 8; ++i) vertex(btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()));
        static const int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                          {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
        for (const auto& f : kFaces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
        return;
    }
    if (!r.shape.arrays) return;
    const std::vector<float>& f = r.shape.arrays->floats; // a mesh: its own vertices, already scaled
    for (std::size_t i = 0; i + 2 < f.size(); i += 3) vertex(btVector3(f[i], f[i + 1], f[i + 2]));
    for (int i : r.shape.arrays->ints) indices.push_back(base + i);
}

// Must agree with what appendTriangles adds for the same piece, or later triangles would be
// credited to the wrong collider.
int triangleCount(const ColliderRec& r) {
    if (r.shape.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return 12;
    return r.shape.arrays ? int(r.shape.arrays->ints.size() / 3) : 0;
}

} // namespace

int PhysicsWorld::mergeStaticGeometry() {
    flush();
    int merged = 0;
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!mergeable(r)) continue;
        const int layer = r.collider->object().layer();
        MergedGeometry* m = nullptr;
        for (auto& g : mMerged)
            if (g->layer == layer) m = g.get();
        if (!m) {
            mMerged.push_back(std::make_unique<MergedGeometry>());
            m = mMerged.back().get();
            m->layer = layer;
        }
        // The object leaves the world here but is not destroyed, and its transform still places
        // the piece in the mesh.
        forgetPairsOf(r.object.get());
        mParts->world.removeCollisionObject(r.object.get());
        r.merged = m;
        btVector3 lo, hi;
        r.object->getCollisionShape()->getAabb(r.object->getWorldTransform(), lo, hi);
        // The leaf carries the record itself, so an overlap query can find single pieces by their
        // bounds without going through triangles.
        r.mergedLeaf = m->bounds.insert(btDbvtVolume::FromMM(lo, hi), &r);
        m->pieces.push_back(&r);
        m->dirty = true;
        ++merged;
    }
    // Rebuilding waits until all pieces are sorted in, so a layer that gained many is built once.
    for (auto& g : mMerged)
        if (g->dirty) rebuildMerged(*g);
    return merged;
}

// Replaces a layer's mesh with one built from its present pieces.
void PhysicsWorld::rebuildMerged(MergedGeometry& m) {
    m.dirty = false;
    if (m.object) {
        // Must come before the old object goes: the mesh counts as asleep, and the dispatcher
        // skips pairs in which neither side is active, so a sleeping body would not notice the
        // change.
        wakeBodiesNear(*m.object);
        forgetPairsOf(m.object.get());
        mParts->world.removeCollisionObject(m.object.get());
        m.object.reset();
    }
    // Taken down from user to used: the object points to the shape, the shape to the mesh, and the
    // mesh to the vertex and index arrays.
    m.shape.reset();
    m.mesh.reset();
    m.vertices.clear();
    m.indices.clear();
    m.pieceOfTriangle.clear();
    for (ColliderRec* r : m.pieces) {
        appendTriangles(*r, m.vertices, m.indices);
        // A box followed by a mesh of 4 triangles gets the ranges 0 to 11 and 12 to 15.
        r->mergedFirst = m.pieceOfTriangle.size();
        r->mergedCount = std::size_t(triangleCount(*r));
        m.pieceOfTriangle.insert(m.pieceOfTriangle.end(), r->mergedCount, r);
    }
    // A layer without triangles keeps its entry but has no object in the world.
    if (m.indices.empty()) return;
    // Bullet reads these arrays in place, so they must not be resized while the mesh exists.
    m.mesh = std::make_unique<btTriangleIndexVertexArray>(int(m.indices.size() / 3), m.indices.data(), 3 * int(sizeof(int)),
                                                          int(m.vertices.size() / 3), m.vertices.data(),
                                                          3 * int(sizeof(float)));
    m.shape = std::make_unique<btBvhTriangleMeshShape>(m.mesh.get(), true, true);
    m.object = std::make_unique<btCollisionObject>();
    m.object->setCollisionShape(m.shape.get());
    m.object->setUserIndex(kMergedRec);
    m.object->setUserPointer(&m);
    // Stamped before the object enters the world, because the pair filter reads the stamp when it
    // judges a candidate pair.
    notePairLayer(*m.object);
    m.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    m.object->forceActivationState(ISLAND_SLEEPING);
    mParts->world.addCollisionObject(m.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    btBroadphaseProxy* p = m.object->getBroadphaseHandle();
    // The filter fields are overwritten once the proxy exists: layer 3 gives group 8, and the
    // empty mask marks neither a trigger nor a body.
    p->m_collisionFilterGroup = int(1u << m.layer);
    p->m_collisionFilterMask = 0;
    mParts->broadphase.groupsChanged();
}

// Takes a piece out of its layer's mesh; a piece that isn't merged is left alone. Its triangles
// stay in the mesh until the rebuild, but they no longer name a collider, so ray and sweep filters
// reject hits on them.
void PhysicsWorld::unmerge(ColliderRec& r, bool rejoinWorld) {
    MergedGeometry* m = r.merged;
    if (!m) return;
    for (std::size_t i = r.mergedFirst; i < r.mergedFirst + r.mergedCount && i < m->pieceOfTriangle.size(); ++i)
        if (m->pieceOfTriangle[i] == &r) m->pieceOfTriangle[i] = nullptr;
    r.mergedCount = 0;
    std::erase(m->pieces, &r);
    m->bounds.remove(r.mergedLeaf);
    r.mergedLeaf = nullptr;
    r.merged = nullptr;
    m->dirty = true;
    mMergedDirty = true;
    if (rejoinWorld && r.object) {
        mParts->world.addCollisionObject(r.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        stampColliderProxy(r);
    }
}

// However many pieces have left since the last call, each dirty layer is rebuilt once.
void PhysicsWorld::refreshMerged() {
    if (!mMergedDirty) return;
    mMergedDirty = false;
    for (auto& g : mMerged)
        if (g->dirty) rebuildMerged(*g);
}

std::size_t PhysicsWorld::mergedPieceCount() const {
    std::size_t n = 0;
    for (auto& g : mMerged) n += g->pieces.size();
    return n;
}

} // namespace sl
