/*
 * Turns radius, end-to-end height and axis into a Bullet capsule at world scale. The centre is not
 * built into the shape; shapeParams lists it with the other numbers buildShape reads from the
 * component.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

void CapsuleCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("center", center, {-100000, 100000, "m"});
    d.field("radius", radius, {0, 10000, "m"});
    d.field("height", height, {0, 10000, "m"});
    d.field("direction", direction, {0, 2});
}

std::array<float, 8> CapsuleCollider::shapeParams() const {
    return {center.x, center.y, center.z, radius, height, float(direction), 0, 0};
}

bool CapsuleCollider::buildShape(ShapeData& out, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    if (axis != direction)
        Log::write("physics: CapsuleCollider on " + object().path() + " has direction " + std::to_string(direction) +
                   "; using 1 (y)");
    const float along = s[axis];
    // The capsule stays round, so the larger of the two cross scales widens it: with direction 1
    // and scale (1, 3, 2), radius 0.5 becomes 1 and height 2 becomes 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The radius goes first because std::max then passes a NaN on to the finite check below
    // instead of returning 0.0005.
    const float r = std::max(std::abs(radius) * across, 0.0005f);
    const float h = std::abs(height) * along;
    if (!std::isfinite(r) || !std::isfinite(h) || !finite3(center)) {
        Log::write("physics: CapsuleCollider on " + object().path() + " has non-finite dimensions; left out");
        return false;
    }
    // Bullet's height leaves out the two caps: radius 1 and height 6 give 4, and a height under
    // two radii clamps to 0, a sphere.
    const float cyl = std::max(0.0f, h - 2.0f * r);
    if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
    else if (axis == 2) out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    else out.shape = std::make_unique<btCapsuleShape>(r, cyl);
    return true;
}

bool CapsuleCollider::checkData(std::string& field, std::string& why) const {
    // Written as a negation so that NaN is refused too.
    if (!(radius > 0)) return field = "radius", why = "must be greater than 0", false;
    if (!(height >= 0)) return field = "height", why = "must not be negative", false;
    if (direction < 0 || direction > 2) return field = "direction", why = "must be 0 (x), 1 (y) or 2 (z)", false;
    return true;
}

} // namespace sl
