#include "game/weapons/GunGrip.h"

#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

namespace game {

namespace {

// A hand rotation whose fingers (-y) point along `fingers` and whose +z follows `along`.
glm::quat handRotation(const glm::vec3& fingers, const glm::vec3& along) {
    const glm::vec3 z = glm::normalize(along);
    glm::vec3 y = -fingers - z * glm::dot(-fingers, z);
    if (glm::dot(y, y) < 1e-8f) y = glm::vec3(0, 1, 0) - z * z.y;
    y = glm::normalize(y);
    const glm::vec3 x = glm::cross(y, z);
    return glm::quat_cast(glm::mat3(x, y, z));
}

} // namespace

bool GunGrip::right(const sl::Transform& gun, Hold& out) {
    const sl::Transform* grip = gun.find("Grip");
    if (!grip) {
        out.palm = gun.position();
        out.rotation = gun.rotation();
        return false;
    }
    out.palm = grip->position();
    // The fingers close round the grip: the hand lies along the grip, down from the receiver.
    out.rotation = handRotation(-grip->up(), gun.forward());
    return true;
}

GunGrip::Hold GunGrip::left(const sl::Transform& gun) {
    const glm::vec3 fwd = gun.forward(), up = gun.up(), side = gun.right();
    Hold h;
    // The support hand comes from below and to the left, its fingers wrapping up round the
    // right side of the handguard.
    h.rotation = handRotation(glm::normalize(side * 0.55f + up * 0.85f), fwd);
    if (const sl::Transform* s = gun.find("Support")) {
        h.palm = s->position();
        return h;
    }
    if (const sl::Transform* guard = gun.find("Handguard")) {
        const glm::vec3 size = guard->lossyScale();
        h.palm = guard->position() - up * (size.y * 0.5f + 0.04f);
        return h;
    }
    if (const sl::Transform* receiver = gun.find("Receiver")) {
        const glm::vec3 size = receiver->lossyScale();
        h.palm = receiver->position() + fwd * (size.z * 0.3f) - up * (size.y * 0.5f + 0.04f);
        return h;
    }
    // A pistol: the left hand wraps round the right one on the grip.
    Hold r;
    GunGrip::right(gun, r);
    h.palm = r.palm - side * 0.1f + up * 0.02f;
    h.rotation = handRotation(glm::normalize(side * 0.8f - up * 0.2f), fwd);
    return h;
}

} // namespace game
