/*
 * Builds a static Bullet triangle mesh from the component's arrays. The scaled vertices and the
 * indices are copied into ShapeData, which must keep them as long as the shape is used, since
 * Bullet reads them in place. buildShape checks the indices itself, as checkData does, because
 * Bullet would follow a bad one out of bounds.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace sl {

void MeshCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("vertices", vertices, {-100000, 100000, "m"});
    d.field("triangles", triangles, {0, 16777216});
}

std::array<float, 8> MeshCollider::shapeParams() const {
    // Moving a vertex in place changes neither size, so such an edit shows only through mVersion,
    // which markChanged raises.
    return {float(vertices.size()), float(triangles.size()), float(mVersion), 0, 0, 0, 0, 0};
}

bool MeshCollider::buildShape(ShapeData& out, const glm::vec3& scale) const {
    const std::string where = "physics: MeshCollider on " + object().path();
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Log::write(where + ": triangles must be a non-empty list of index triples; left out");
        return false;
    }
    for (int i : triangles)
        if (i < 0 || std::size_t(i) >= vertices.size()) {
            Log::write(where + ": triangle index " + std::to_string(i) + " is out of range; left out");
            return false;
        }
    ShapeArrays& a = out.data();
    a.floats.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        if (!finite3(v)) {
            Log::write(where + ": a vertex is not finite; left out");
            return false;
        }
        const glm::vec3 p = v * scale;
        a.floats.insert(a.floats.end(), {p.x, p.y, p.z});
    }
    a.ints = triangles;
    // The pointers are taken only now that the arrays are full: a later resize could move the data
    // and leave Bullet reading freed memory. Each stride spans three values, one vertex or one
    // triangle.
    a.mesh = std::make_unique<btTriangleIndexVertexArray>(int(a.ints.size() / 3), a.ints.data(), 3 * int(sizeof(int)),
                                                          int(vertices.size()), a.floats.data(), 3 * int(sizeof(float)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(a.mesh.get(), true);
    return true;
}

bool MeshCollider::checkData(std::string& field, std::string& why) const {
    field = "triangles";
    if (triangles.empty() || triangles.size() % 3 != 0)
        return why = "needs one or more triangles of three vertex indices", false;
    bool area = false;
    // The loop does not stop at the first triangle with area, so the indices of later ones are
    // still checked.
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            if (triangles[i + k] < 0 || std::size_t(triangles[i + k]) >= vertices.size())
                return why = "index " + std::to_string(triangles[i + k]) + " is not one of the " +
                               std::to_string(vertices.size()) + " vertices", false;
        const glm::vec3 a = vertices[std::size_t(triangles[i])], b = vertices[std::size_t(triangles[i + 1])],
                        c = vertices[std::size_t(triangles[i + 2])];
        // The cross product's length is twice the area: (0,0,0), (1,0,0), (0,1,0) gives 1 for 0.5
        // square metres. One such triangle is enough to pass.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-12f) area = true;
    }
    if (!area) return why = "every triangle has zero area (a degenerate mesh)", false;
    return true;
}

} // namespace sl
