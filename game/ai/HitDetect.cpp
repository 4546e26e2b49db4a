/*
 * Turns physics contacts into damage. A hard enough hit by a car idles the agent, stops its
 * navigation, takes health and ragdolls the body, then schedules Deactivate, which gives back the
 * navigation and ends the ragdoll. A melee trigger only takes health. Separately, the gun's local
 * rotation is recorded at start for update, which does nothing until Gunalocate sets SetGun.
 */
#include "game/ai/HitDetect.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiRadgoll.h"
#include "game/player/RagdollHelper.h"
#include "game/weapons/Health.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace game {

void HitDetect::describe(sl::Describer& d) {
    d.field("radhelp", radhelp);
    d.field("gun", gun);
    d.field("health", health);
    d.field("agent", agent);
    d.field("originalRotationValue", originalRotationValue);
    d.field("rotationResetSpeed", rotationResetSpeed, {0, 1000});
    d.field("SetGun", SetGun);
    d.op("Deactivate", [this] { Deactivate(); });
    d.op("Gunalocate", [this] { Gunalocate(); });
}

void HitDetect::start() {
    if (sl::SceneObject* g = gun.get()) originalRotationValue = g->transform().localRotation();
}

void HitDetect::update() {
    if (!SetGun) return;
    if (sl::SceneObject* g = gun.get()) {
        const float t = std::clamp(scene().time().time() * rotationResetSpeed, 0.0f, 1.0f);
        g->transform().setLocalRotation(glm::slerp(g->transform().rotation(), originalRotationValue, t));
    }
}

void HitDetect::onCollisionEnter(const sl::Collision& c) {
    sl::SceneObject* other = c.gameObject.get();
    if (!other || !other->compareTag("Car")) return;
    const float speed = glm::length(c.relativeVelocity);
    if (!(speed > 5)) return;
    AiAgent* a = agent.get();
    if (a) {
        a->ChangeState(Idle);
        // Deactivate switches the navigation on again but does not change the state, which it
        // leaves as it finds it.
        if (sl::NavMeshAgent* nav = a->navMeshAgent.get()) nav->setEnabled(false);
    }
    // A hit at 10 m/s takes 110; at 5 m/s or less the method has already returned.
    if (Health* h = health.get()) h->TakeDamage(speed * 11, glm::vec3(0, 0, 1));
    if (RagdollHelper* r = radhelp.get()) r->setRagdolled(true);
    if (a)
        if (AiRadgoll* rg = a->radgoll.get()) rg->ActivateRadgoll();
    invoke([this] { Deactivate(); }, 5.0f);
}

void HitDetect::onTriggerEnter(sl::Component& other) {
    if (!other.object().compareTag("melee")) return;
    if (Health* h = health.get()) h->TakeDamage(10, glm::vec3(0, 0, 1));
}

void HitDetect::Deactivate() {
    AiAgent* a = agent.get();
    // A dead enemy stays down, and so does one whose agent is gone, since both the Died flag and
    // the navigation are reached through it.
    if (!a || a->Died) return;
    if (sl::NavMeshAgent* nav = a->navMeshAgent.get()) nav->setEnabled(true);
    if (AiRadgoll* rg = a->radgoll.get()) rg->DeactivateRadgoll();
    if (RagdollHelper* r = radhelp.get()) r->setRagdolled(false);
}

} // namespace game
