#include "game/weapons/GunGrip.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/glm.hpp>

#include <cmath>

namespace game {

namespace {

const sl::Transform* part(const sl::Handle<sl::SceneObject>& h) {
    const sl::SceneObject* o = h.get();
    return o ? &o->transform() : nullptr;
}

sl::SceneObject* named(const sl::Transform& gun, const char* name) {
    const sl::Transform* t = gun.find(name);
    return t ? &t->object() : nullptr;
}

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

GunGrip::Parts GunGrip::partsOf(const sl::Transform& gun) {
    return {named(gun, "Grip"), named(gun, "Support"), named(gun, "Handguard"), named(gun, "Receiver")};
}

bool GunGrip::right(const sl::Transform& gun, const Parts& parts, Hold& out) {
    const sl::Transform* grip = part(parts.grip);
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

GunGrip::Hold GunGrip::left(const sl::Transform& gun, const Parts& parts) {
    const glm::vec3 fwd = gun.forward(), up = gun.up(), side = gun.right();
    Hold h;
    // The support hand comes from below and to the left, its fingers wrapping up round the
    // right side of the handguard.
    h.rotation = handRotation(glm::normalize(side * 0.55f + up * 0.85f), fwd);
    if (const sl::Transform* s = part(parts.support)) {
        h.palm = s->position();
        return h;
    }
    if (const sl::Transform* guard = part(parts.handguard)) {
        const glm::vec3 size = guard->lossyScale();
        h.palm = guard->position() - up * (size.y * 0.5f + 0.04f);
        return h;
    }
    if (const sl::Transform* receiver = part(parts.receiver)) {
        const glm::vec3 size = receiver->lossyScale();
        h.palm = receiver->position() + fwd * (size.z * 0.3f) - up * (size.y * 0.5f + 0.04f);
        return h;
    }
    // A pistol: the left hand wraps round the right one on the grip.
    Hold r;
    GunGrip::right(gun, parts, r);
    h.palm = r.palm - side * 0.1f + up * 0.02f;
    h.rotation = handRotation(glm::normalize(side * 0.8f - up * 0.2f), fwd);
    return h;
}

void GunGrip::pullIntoReach(sl::Transform& carrier, const sl::Transform& gun, const Parts& parts, const Arms& arms,
                            float maxPull) {
    const glm::vec3 start = carrier.position();
    // A few rounds: pulling the gun back for one hand can take it from the other.
    for (int round = 0; round < 3; ++round) {
        bool moved = false;
        // The left wrist slides back along the barrel by t until |d - t f| = reach (the smaller
        // root); out of reach even at the line's closest point, it slides to that point.
        const glm::vec3 d = wrist(left(gun, parts), arms.leftPalm) - arms.leftShoulder;
        const float reachL = arms.leftReach * 0.99f;
        if (glm::dot(d, d) > reachL * reachL) {
            const glm::vec3 f = gun.forward();
            const float b = glm::dot(d, f), c = glm::dot(d, d) - reachL * reachL;
            const float disc = b * b - c;
            const float t = disc > 0.0f ? b - std::sqrt(disc) : b;
            if (std::isfinite(t) && t > 1e-4f) {
                carrier.setPosition(carrier.position() - f * t);
                moved = true;
            }
        }
        // The right hand pulls the gun straight towards its shoulder.
        Hold r;
        right(gun, parts, r);
        const glm::vec3 e = wrist(r, arms.rightPalm) - arms.rightShoulder;
        const float reachR = arms.rightReach * 0.99f, len = glm::length(e);
        if (len > reachR && std::isfinite(len)) {
            carrier.setPosition(carrier.position() - e / len * (len - reachR));
            moved = true;
        }
        if (!moved) break;
    }
    const glm::vec3 pulled = carrier.position() - start;
    const float len = glm::length(pulled);
    if (len > maxPull && len > 0.0f) carrier.setPosition(start + pulled * (maxPull / len));
}

} // namespace game
