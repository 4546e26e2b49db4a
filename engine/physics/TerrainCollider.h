#pragma once

#include "engine/physics/Collider.h"

namespace sl {

// The height field of the Terrain component on the same object (static only).
class TerrainCollider : public Collider {
    SL_COMPONENT(TerrainCollider)
public:
    bool buildShape(ShapeData& out, const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override;
    std::array<float, 8> shapeParams() const override;
    bool supportsBodies() const override { return false; }
};

} // namespace sl
