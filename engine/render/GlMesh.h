#pragma once

#include "engine/render/MeshData.h"

#include "engine/render/GlApi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl {

// A mesh in GL buffers (position, normal, uv, colour at attribute locations 0..3; a skinned
// mesh's four joint numbers and weights at 4 and 5).
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, skinVbo = 0;
    // The same vertex buffers with per-instance attributes (locations 6..13) from an instance
    // buffer; made on the first instanced draw (DrawDevice::drawInstanced).
    GLuint instanceVao = 0;
    GLsizei count = 0; // indices
    // Object-space bounding sphere of the last upload.
    glm::vec3 centre{0.0f};
    float radius = 0.0f;

    // (Re)fills the buffers; dynamic meshes are refilled every frame.
    void upload(const MeshData& m, bool dynamic);
    // Adds the skin attributes (one entry per vertex of the last upload) to a static mesh.
    void uploadSkin(const std::vector<std::array<std::uint16_t, 4>>& joints, const std::vector<glm::vec4>& weights);
    void release();
};

} // namespace sl
