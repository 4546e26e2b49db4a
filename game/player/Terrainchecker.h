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
    // The weights of every texture layer at the alphamap cell nearest to playerPos. Painted
    // weights that do not add up to one are scaled so that they do; an alphamap whose data does
    // not match its size reads as all zero. Each fault is logged once per terrain.
    std::vector<float> GetTextureMix(const glm::vec3& playerPos, const sl::Terrain& t) const;
    // The name of the dominant layer (the first with the largest weight).
    std::string GetLayerName(const glm::vec3& playerPos, const sl::Terrain& t) const;

private:
    void warnOnce(const sl::Terrain& t, int fault, const std::string& text) const;
    struct Warned {
        sl::Handle<sl::Component> terrain;
        int fault;
    };
    mutable std::vector<Warned> mWarned;
};

} // namespace game
