/*
 * Finds which ground texture dominates under a point by mapping it to an alphamap cell and
 * comparing that cell's layer weights.
 */
#include "game/player/Terrainchecker.h"

#include "engine/physics/Terrain.h"

#include <cmath>

namespace game {

std::vector<float> Terrainchecker::GetTextureMix(const glm::vec3& playerPos, const sl::Terrain& t) const {
    const glm::vec3 origin = t.transform().position();
    const glm::vec3 size = t.size;
    // The alphamap spans the terrain square; its resolution is the same both ways.
    const int w = t.alphamapResolution, h = t.alphamapResolution;
    // Nearest cell, halves to the even neighbour.
    const float fx = size.x != 0 ? (playerPos.x - origin.x) / size.x * float(w) : 0.0f;
    const float fz = size.z != 0 ? (playerPos.z - origin.z) / size.z * float(h) : 0.0f;
    // On a terrain 500 wide with resolution 512, a point 100 from the origin gives 102.4 and so
    // cell 102.
    int x = int(std::nearbyint(fx));
    int z = int(std::nearbyint(fz));
    return t.alphamapWeights(x, z);
}

std::string Terrainchecker::GetLayerName(const glm::vec3& playerPos, const sl::Terrain& t) const {
    const std::vector<float> mix = GetTextureMix(playerPos, t);
    int best = 0;
    float bestWeight = 0;
    // The strict comparison keeps the first of equal weights. With no weight above zero, index 0
    // stays, and an index without a name gives an empty string.
    for (int i = 0; i < int(mix.size()); ++i)
        if (mix[i] > bestWeight) {
            bestWeight = mix[i];
            best = i;
        }
    return best < int(t.layerNames.size()) ? t.layerNames[best] : std::string();
}

} // namespace game
