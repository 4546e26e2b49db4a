/*
 * Keeps one mesh's vertex array and buffers and fills them from MeshData. upload creates the
 * objects on its first call and afterwards only replaces their contents, so the buffer names stay
 * the same and another vertex array built on them keeps working. uploadSkin adds joint data to the
 * same vertex array and has to come after upload. release deletes everything and zeroes the
 * handles, after which upload can start again.
 */
#include "engine/render/GlMesh.h"

namespace sl {

void GlMesh::upload(const MeshData& m, bool dynamic) {
    // The attribute layout is recorded in the vertex array together with the vbo bound at that
    // moment, so it is set up only once.
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
    }
    // The index buffer binding is part of the vertex array's state, so this array must be bound
    // first or the binding below would change another mesh's.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                 dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    count = GLsizei(m.indices.size());
    // Dynamic meshes keep their old centre and radius. The sphere encloses the bounding box:
    // corners (-1, -1, -1) and (1, 1, 1) give centre 0 and radius 1.73.
    if (!dynamic) {
        glm::vec3 lo, hi;
        m.bounds(lo, hi);
        centre = (lo + hi) * 0.5f;
        radius = glm::length(hi - lo) * 0.5f;
    }
}

void GlMesh::uploadSkin(const std::vector<std::array<std::uint16_t, 4>>& joints, const std::vector<glm::vec4>& weights) {
    // Does nothing before the first upload or when the two lists differ in length.
    if (!vao || joints.size() != weights.size()) return;
    // Joint numbers go as floats (exact up to 2^24), which every GL and GLES 3 reads alike.
    std::vector<glm::vec4> data(joints.size() * 2);
    // Joints and weights alternate, two vec4s per vertex, which gives the 32-byte stride below
    // with weights starting at byte 16.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        data[i * 2] = glm::vec4(joints[i][0], joints[i][1], joints[i][2], joints[i][3]);
        data[i * 2 + 1] = weights[i];
    }
    glBindVertexArray(vao);
    if (!skinVbo) glGenBuffers(1, &skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, skinVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(glm::vec4)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4), (void*)0);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec4), (void*)sizeof(glm::vec4));
    // Unbinding keeps a later index buffer binding from altering this mesh's vertex array.
    glBindVertexArray(0);
}

// With all handles and the count at zero, a second call deletes nothing and DrawDevice::draw skips
// the mesh.
void GlMesh::release() {
    if (skinVbo) glDeleteBuffers(1, &skinVbo);
    skinVbo = 0;
    if (instanceVao) glDeleteVertexArrays(1, &instanceVao);
    instanceVao = 0;
    if (vao) {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
    vao = vbo = ibo = 0;
    count = 0;
}

} // namespace sl
