#pragma once

#include "engine/physics/Collider.h"

namespace sl {

// A sphere of `radius` metres at `center` (object space); scaled by the largest scale axis.
class SphereCollider : public Collider {
    SL_COMPONENT(SphereCollider)
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    bool buildShape(ShapeData& out, const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    std::array<float, 8> shapeParams() const override;
};

} // namespace sl
