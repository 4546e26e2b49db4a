#pragma once

#include "engine/physics/Collider.h"

namespace sl {

// A capsule at `center` (object space): `height` metres end to end (caps included, at least
// 2 x radius) along axis `direction` (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
    SL_COMPONENT(CapsuleCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    bool buildShape(ShapeData& out, const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    std::array<float, 8> shapeParams() const override;
};

} // namespace sl
