/*
 * Turns a centre and radius into a Bullet sphere shape. The shape itself is built around its own
 * origin; the offset is handed out separately through shapeCenter.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

void SphereCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("center", center, {-100000, 100000, "m"});
    d.field("radius", radius, {0, 10000, "m"});
}

std::array<float, 8> SphereCollider::shapeParams() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

bool SphereCollider::buildShape(ShapeData& out, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // A sphere cannot stretch, so the largest axis wins and signs are ignored: radius 0.5 at scale
    // (1, 2, -3) gives 1.5.
    const float r = std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
    if (!std::isfinite(r) || !finite3(center)) {
        Log::write("physics: SphereCollider on " + object().path() + " has a non-finite radius or centre; left out");
        return false;
    }
    // The floor keeps a zero radius or scale from making an empty shape.
    out.shape = std::make_unique<btSphereShape>(std::max(r, 0.0005f));
    return true;
}

bool SphereCollider::checkData(std::string& field, std::string& why) const {
    field = "radius";
    // Written as a negation so that NaN fails too.
    if (!(radius > 0)) return why = "must be greater than 0", false;
    return true;
}

} // namespace sl
