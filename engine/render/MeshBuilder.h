#pragma once

#include "engine/render/MeshData.h"

#include <string>
#include <vector>

namespace sl {

// Builds the primitive meshes in the engine's unit sizes (matching the default colliders):
// box 1 x 1 x 1, sphere diameter 1, capsule height 2 and diameter 1 along y, cylinder height 2
// and diameter 1 along y, plane 10 x 10 in x/z facing +y. All are centred on the origin.
class MeshBuilder {
public:
    static MeshData box();
    static MeshData sphere(int segments = 16, int rings = 10);
    static MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
    static MeshData cylinder(int segments = 16);
    static MeshData plane();
    // "box" | "sphere" | "capsule" | "cylinder" | "plane"; false for another name.
    static bool primitive(const std::string& name, MeshData& out);
    // A height field of `resolution` x `resolution` samples (row-major, row = z) of 0..1 heights
    // over size.x by size.z metres, scaled by size.y. `weights` (optional) holds four layer
    // weights per sample, written into the vertex colour. resolution < 2 gives an empty mesh.
    static MeshData heightField(const std::vector<float>& heights, int resolution, glm::vec3 size,
                                const std::vector<glm::vec4>& weights = {});
};

} // namespace sl
