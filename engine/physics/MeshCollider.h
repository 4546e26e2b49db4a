#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace sl {

// Static triangle geometry for level pieces: `vertices` in object space (metres) and
// `triangles`, three vertex indices per triangle. Not for moving bodies: under a RigidBody it
// is left out with a log line. Call markChanged() after editing the arrays at run time.
class MeshCollider : public Collider {
    SL_COMPONENT(MeshCollider)
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;

    void markChanged() { ++mVersion; }

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    bool buildShape(ShapeData& out, const glm::vec3& scale) const override;
    std::array<float, 8> shapeParams() const override;
    bool supportsBodies() const override { return false; }

private:
    int mVersion = 0;
};

} // namespace sl
