#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// A model read from a glTF 2.0 file (ModelFile): its meshes as drawable triangle lists, with the
// material's base colour baked into the vertex colours and the first base-colour texture kept
// beside them, its node hierarchy, and the skins of its skinned meshes.
struct Model {
    struct Image {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba; // width x height x 4, top row first
    };
    // One glTF mesh, every primitive of it in one list, in the mesh's own space (metres).
    struct Mesh {
        std::string name;
        MeshData data;
        int image = -1; // index into images of its base-colour texture, -1 for none
        // Skinned meshes: per vertex the four joints (indices into the skin's joint list) and
        // their weights (summing to 1); empty for a static mesh.
        std::vector<std::array<std::uint16_t, 4>> joints;
        std::vector<glm::vec4> weights;
    };
    struct Node {
        std::string name;
        int parent = -1;
        int mesh = -1;  // index into meshes, -1 for none
        int skin = -1;  // index into skins, -1 for none
        glm::mat4 local{1.0f};
        std::vector<int> children;
    };
    struct Skin {
        std::vector<int> joints;              // node indices
        std::vector<glm::mat4> inverseBind;   // one per joint
    };

    std::vector<Mesh> meshes;
    std::vector<Node> nodes;
    std::vector<int> roots; // the nodes of the default scene
    std::vector<Skin> skins;
    std::vector<Image> images;

    // A node by name or -1.
    int findNode(const std::string& name) const;
    // A mesh by name or -1.
    int findMesh(const std::string& name) const;
    // The node's transform relative to `base` (-1: the model's root).
    glm::mat4 nodeMatrix(int node, int base = -1) const;
    // Every mesh of node `node`'s subtree (all roots for -1) in one list, placed by the nodes'
    // transforms relative to that node; the image is the first textured mesh's.
    MeshData flatten(int node, int& image) const;
};

} // namespace sl
