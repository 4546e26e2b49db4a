/*
 * Finds a model's parts by name and combines its node hierarchy into transforms or a single mesh.
 */
#include "engine/render/Model.h"

namespace sl {

// With duplicate names the lowest index wins.
int Model::findNode(const std::string& name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

int Model::findMesh(const std::string& name) const {
    for (std::size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].name == name) return int(i);
    return -1;
}

// Walks up the parents, putting each one's matrix on the left. For a chain A, B, C, nodeMatrix(C,
// A) is B.local * C.local: the base's own matrix stays out.
glm::mat4 Model::nodeMatrix(int node, int base) const {
    glm::mat4 m(1.0f);
    for (int n = node; n >= 0 && n != base && std::size_t(n) < nodes.size(); n = nodes[std::size_t(n)].parent)
        m = nodes[std::size_t(n)].local * m;
    return m;
}

MeshData Model::flatten(int node, int& image) const {
    MeshData out;
    image = -1;
    std::vector<std::pair<int, glm::mat4>> stack;
    // A chosen node starts from identity, which drops its own local matrix, while roots keep
    // theirs.
    if (node >= 0 && std::size_t(node) < nodes.size()) stack.emplace_back(node, glm::mat4(1.0f));
    else
        for (int r : roots) stack.emplace_back(r, nodes[std::size_t(r)].local);
    while (!stack.empty()) {
        const auto [n, m] = stack.back();
        stack.pop_back();
        const Node& nd = nodes[std::size_t(n)];
        // The last child pushed is popped first, so of two textured siblings the later one
        // supplies `image`.
        for (int c : nd.children) stack.emplace_back(c, m * nodes[std::size_t(c)].local);
        if (nd.mesh < 0) continue;
        const Mesh& mesh = meshes[std::size_t(nd.mesh)];
        if (image < 0) image = mesh.image;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        const std::uint32_t offset = std::uint32_t(out.vertices.size());
        for (Vertex v : mesh.data.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            const glm::vec3 nn = nm * v.normal;
            v.normal = glm::dot(nn, nn) > 1e-12f ? glm::normalize(nn) : glm::vec3(0, 1, 0);
            out.vertices.push_back(v);
        }
        // Indices count from their own mesh's start: after 24 vertices, index 0 becomes 24.
        for (std::uint32_t i : mesh.data.indices) out.indices.push_back(offset + i);
    }
    return out;
}

} // namespace sl
