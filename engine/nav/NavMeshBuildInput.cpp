/*
 * Gathers world-space triangles and boxes for a navigation bake, checks them, and digests them
 * into a cache key. The add calls only append and check nothing, so validate() has to pass before
 * the indices are used to read vertices. hash() walks the arrays in the order they were filled, so
 * the same geometry added in another order gives a different key.
 */
#include "engine/nav/NavMeshBuildInput.h"

#include <cmath>
#include <cstring>

namespace sl {

// Each triangle gets three vertices of its own; corners shared with neighbours are not merged.
void NavMeshBuildInput::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int base = int(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavMeshBuildInput::addQuad(float minX, float minZ, float maxX, float maxZ, float y) {
    const int base = int(vertices.size());
    vertices.push_back({minX, y, minZ});
    vertices.push_back({maxX, y, minZ});
    vertices.push_back({maxX, y, maxZ});
    vertices.push_back({minX, y, maxZ});
    // Both triangles are ordered so that their cross product points up: for a quad 2 wide in x and
    // 3 deep in z, each gives y = 6.
    triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

void NavMeshBuildInput::addMesh(const std::vector<glm::vec3>& localVertices, const std::vector<int>& tris,
                                const glm::mat4& toWorld) {
    const int base = int(vertices.size());
    for (const glm::vec3& v : localVertices) vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    // Mesh indices count from the mesh's own first vertex, so they are shifted past the vertices
    // already stored: with 4 present, index 0 becomes 4.
    for (int i : tris) triangles.push_back(i + base);
}

void NavMeshBuildInput::addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    boxes.push_back({center, halfExtents, rotation});
}

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

bool NavMeshBuildInput::validate(std::string& why) const {
    if (triangles.size() % 3 != 0) {
        why = "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
        return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!finite(vertices[i])) {
            why = "vertex " + std::to_string(i) + " is not finite";
            return false;
        }
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || std::size_t(triangles[i]) >= vertices.size()) {
            why = "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is out of range (" +
                  std::to_string(vertices.size()) + " vertices)";
            return false;
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const NavBox& b = boxes[i];
        const glm::vec4 q(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
        // The dot product is finite only if the four quaternion parts are, and it also rejects
        // parts so large that their squares overflow. Unit length is not checked, and a half
        // extent of zero passes.
        if (!finite(b.center) || !finite(b.halfExtents) || !std::isfinite(glm::dot(q, q)) ||
            glm::min(b.halfExtents.x, glm::min(b.halfExtents.y, b.halfExtents.z)) < 0.0f) {
            why = "box " + std::to_string(i) + " has a non-finite or negative value";
            return false;
        }
    }
    return true;
}

namespace {
// FNV-1a, 64 bit, over raw bytes; floats hash by their bit patterns.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    // T must have no padding, because padding bytes are indeterminate and would make the digest
    // vary between runs.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};
} // namespace

std::uint64_t NavMeshBuildInput::hash(const NavBuildSettings& s) const {
    Fnv f;
    const std::uint32_t formatVersion = 3; // bump when the bake pipeline changes its output
    // Settings are listed by hand: one that changes the bake but is left out here would let two
    // different meshes share a key.
    f.value(formatVersion);
    f.value(s.agentRadius);
    f.value(s.agentHeight);
    f.value(s.stepHeight);
    f.value(s.maxSlope);
    f.value(s.cellSize);
    f.value(s.cellHeight);
    // Each count goes in before its array, so moving data from one list to the next cannot produce
    // the same byte stream.
    f.value(std::uint64_t(vertices.size()));
    if (!vertices.empty()) f.bytes(vertices.data(), vertices.size() * sizeof(glm::vec3));
    f.value(std::uint64_t(triangles.size()));
    if (!triangles.empty()) f.bytes(triangles.data(), triangles.size() * sizeof(int));
    f.value(std::uint64_t(boxes.size()));
    for (const NavBox& b : boxes) {
        // Boxes are hashed field by field, which keeps any padding inside NavBox out of the
        // digest.
        f.value(b.center);
        f.value(b.halfExtents);
        f.value(b.rotation.x);
        f.value(b.rotation.y);
        f.value(b.rotation.z);
        f.value(b.rotation.w);
    }
    return f.h;
}

} // namespace sl
