/*
 * Gathers colliders with a sphere overlap, then narrows them by angle and by a ray against the
 * obstacles. The routine begun in start repeats this look without end, and the FindVisibleTargets
 * op runs the same look on demand. Each look empties the list and stops at the first target in
 * clear view, so visibleTargets holds at most one entry.
 */
#include "game/ai/FieldOfView.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace game {

void FieldOfView::describe(sl::Describer& d) {
    d.field("viewRadius", viewRadius, {0, 10000, "m"});
    d.field("viewAngle", viewAngle, {0, 360, "deg"});
    d.field("targetMask", targetMask);
    d.field("obstacleMask", obstacleMask);
    d.field("visibleTargets", visibleTargets);
    d.field("player", player);
    d.field("visble", visble);
    d.op("FindVisibleTargets", [this] { FindVisibleTargets(); });
}

void FieldOfView::start() { startRoutine(FindTargetsWithDelay(0.2f)); }

sl::Routine FieldOfView::FindTargetsWithDelay(float delay) {
    for (;;) {
        // The wait comes first, so the first look happens one delay after start.
        co_await sl::WaitForSeconds{delay};
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    mHits.clear();
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    sl::Physics::overlapSphere(scene(), origin, viewRadius, mHits, targetMask);
    for (sl::Collider* c : mHits) {
        sl::Transform& t = c->transform();
        const glm::vec3 to = t.position() - origin;
        const float dist = glm::length(to);
        const glm::vec3 dir = dist > 0.00001f ? to / dist : glm::vec3(0.0f);
        float angle = 0; // a zero direction counts as straight ahead
        if (dist > 0.00001f) angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(forward), dir), -1.0f, 1.0f)));
        // Half the opening lies on each side of forward: with viewAngle 90, a target 40 degrees
        // off passes and one 50 degrees off is skipped.
        if (!(angle < viewAngle / 2)) continue;
        // The ray ends at the target's own position, so an obstacle behind it does not count.
        const bool blocked = dist > 0.00001f && sl::Physics::raycast(scene(), origin, dir, dist, obstacleMask);
        if (!blocked) {
            visibleTargets.emplace_back(&t.object());
            player = &t.object();
            visble = true;
            break;
        }
        visble = false;
    }
    mHits.clear();
}

} // namespace game
