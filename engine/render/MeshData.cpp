/*
 * Grows a min and a max corner over the vertex positions, starting from the first vertex; indices
 * play no part.
 */
#include "engine/render/MeshData.h"

namespace sl {

void MeshData::bounds(glm::vec3& lo, glm::vec3& hi) const {
    if (vertices.empty()) {
        lo = hi = glm::vec3(0.0f);
        return;
    }
    lo = hi = vertices[0].position;
    for (const Vertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
}

} // namespace sl
