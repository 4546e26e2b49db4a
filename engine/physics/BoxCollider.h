#pragma once

#include "engine/physics/Collider.h"

namespace sl {

// A box, `size` metres along the object's axes, centred at `center` (object space).
class BoxCollider : public Collider {
    SL_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    bool buildShape(ShapeData& out, const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    std::array<float, 8> shapeParams() const override;
};

} // namespace sl
