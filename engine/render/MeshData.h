#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace sl {

// One vertex of a drawn mesh. Positions in the mesh's local metres; colour is a per-vertex tint
// (terrain: the weights of its four layers).
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// Triangles over a vertex list. Front faces are not relied on: the renderer draws both sides.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Local axis-aligned bounds (min, max); both zero for an empty mesh.
    void bounds(glm::vec3& lo, glm::vec3& hi) const;
    std::size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace sl
