/*
 * Builds a static Bullet height field from the Terrain on the same object, looked up afresh in
 * each call. The terrain's size is taken as metres whatever the object's scale, so buildShape
 * ignores the scale and shapeCenter divides it out.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/terrain/Terrain.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace sl {

std::array<float, 8> TerrainCollider::shapeParams() const {
    const Terrain* t = object().getComponent<Terrain>();
    if (!t) return {};
    // The heights are represented by their count and version, not their values. The 1 sets this
    // apart from the all-zero answer without a Terrain.
    return {t->size.x, t->size.y, t->size.z, float(t->heightResolution), float(t->heights.size()), float(t->version()),
            1, 0};
}

glm::vec3 TerrainCollider::shapeCenter() const {
    const Terrain* t = object().getComponent<Terrain>();
    if (!t) return glm::vec3(0.0f);
    const glm::vec3 s = glm::abs(transform().lossyScale());
    // For size (100, 20, 100) at scale 2 the result is (25, 5, 25), which scales back to the true
    // middle (50, 10, 50). A zero axis gives 0 instead of a division by zero.
    const glm::vec3 inv(s.x > 0 ? 1 / s.x : 0, s.y > 0 ? 1 / s.y : 0, s.z > 0 ? 1 / s.z : 0);
    // The height field's local origin is the middle of its box.
    return glm::vec3(t->size.x * 0.5f, std::max(t->size.y, 0.001f) * 0.5f, t->size.z * 0.5f) * inv;
}

bool TerrainCollider::buildShape(ShapeData& out, const glm::vec3& /*scale*/) const {
    const Terrain* t = object().getComponent<Terrain>();
    if (!t) {
        Log::write("physics: TerrainCollider on " + object().path() + " has no Terrain on its object; left out");
        return false;
    }
    if (!t->heightsValid()) {
        Log::write("physics: Terrain on " + object().path() + " has unusable heights; its collider is left out");
        return false;
    }
    const int n = t->heightResolution;
    const float top = std::max(t->size.y, 0.001f);
    // Bullet keeps a pointer to these samples and does not copy them, so they must outlive the
    // shape and not be resized after it is made.
    std::vector<float>& heights = out.data().floats;
    heights.resize(t->heights.size());
    for (std::size_t i = 0; i < t->heights.size(); ++i) heights[i] = std::clamp(t->heights[i], 0.0f, 1.0f) * t->size.y;
    auto shape = std::make_unique<btHeightfieldTerrainShape>(n, n, heights.data(), 0.0f, top, 1, false);
    // n samples span n - 1 cells: 5 samples over 100 m lie 25 m apart. Heights are already in
    // metres, so y stays 1.
    shape->setLocalScaling(btVector3(t->size.x / float(n - 1), 1.0f, t->size.z / float(n - 1)));
    out.shape = std::move(shape);
    return true;
}

} // namespace sl
