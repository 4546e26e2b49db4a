#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace sl {
class Terrain;
}

namespace game {

// Reads the texture weights of a terrain under a point.
class Terrainchecker : public sl::Behaviour {
    SL_COMPONENT(Terrainchecker)
public:
    // The weights of every texture layer at the alphamap cell nearest to playerPos.
    std::vector<float> GetTextureMix(const glm::vec3& playerPos, const sl::Terrain& t) const;
    // The name of the dominant layer (the first with the largest weight).
    std::string GetLayerName(const glm::vec3& playerPos, const sl::Terrain& t) const;
};

} // namespace game
