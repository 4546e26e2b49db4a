#pragma once

#include "engine/render/MeshData.h"

#include "engine/render/GlApi.h"

#include <cstddef>

namespace sl {

// A mesh in GL buffers (position, normal, uv, colour at attribute locations 0..3).
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0; // indices
    // Object-space bounding sphere of the last upload.
    glm::vec3 centre{0.0f};
    float radius = 0.0f;

    // (Re)fills the buffers; dynamic meshes are refilled every frame.
    void upload(const MeshData& m, bool dynamic);
    void release();
};

} // namespace sl
