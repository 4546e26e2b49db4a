/*
 * Turns the box's fields into a Bullet shape and a flat parameter array. The shape is built around
 * the origin and does not include the centre, which shapeCenter reports separately.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsRecords.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

namespace sl {

void BoxCollider::describe(Describer& d) {
    Collider::describe(d);
    d.field("center", center, {-100000, 100000, "m"});
    d.field("size", size, {0, 100000, "m"});
}

std::array<float, 8> BoxCollider::shapeParams() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
}

bool BoxCollider::buildShape(ShapeData& out, const glm::vec3& scale) const {
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    if (!finite3(half) || !finite3(center)) {
        Log::write("physics: BoxCollider on " + object().path() + " has a non-finite size or centre; left out");
        return false;
    }
    // A side of length 0 becomes 1 mm thick instead of degenerate.
    const glm::vec3 h = glm::max(half, glm::vec3(0.0005f));
    auto box = std::make_unique<btBoxShape>(toBt(h));
    // Thin boxes get a smaller margin: a smallest half side of 0.1 gives 0.02, and from 0.2 up the
    // 0.04 cap applies.
    box->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
    out.shape = std::move(box);
    return true;
}

bool BoxCollider::checkData(std::string& field, std::string& why) const {
    field = "size";
    // The negated test also refuses NaN.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) return why = "every side must be longer than 0", false;
    return true;
}

} // namespace sl
