/*
 * Runs the fight as two branches on the remembered sight flag. With sight the agent fires and
 * either closes in or stands and turns; without it the agent lowers its aim, holds fire and counts
 * down to walking after the player. Each branch reads the view cone again and leaves the flag for
 * the next update, so firing starts and stops one update after sight changes.
 */
#include "game/ai/AiAttackPlayerState.h"

#include "game/ai/AiAgent.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/FieldOfView.h"
#include "game/player/Myplayer.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {
sl::SceneObject* seen(AiAgent& agent) {
    FieldOfView* f = agent.sense.get();
    return f ? f->player.get() : nullptr;
}
bool visible(AiAgent& agent) {
    FieldOfView* f = agent.sense.get();
    return f && f->visble;
}
} // namespace

void AiAttackPlayerState::Enter(AiAgent& agent) {
    AiWeapons* w = agent.Weapons.get();
    if (w) w->ActivateWeapon();
    BodyPart = seen(agent);
    if (w) w->SetTarget(BodyPart.get());
    agent.setStoppingDistance(3);
    if (sl::Animator* a = agent.mainanim.get()) a->setBool("Aim", true);
    agent.setAim(1);
    // Its own position as destination ends a walk begun in the previous state.
    agent.setDestination(agent.transform().position());
    distance = agent.distanceToPlayer();
}

void AiAttackPlayerState::Update(AiAgent& agent) {
    const float dt = agent.scene().time().deltaTime();
    if (sl::SceneObject* s = seen(agent); BodyPart.get() != s) {
        BodyPart = s;
        if (AiWeapons* w = agent.Weapons.get()) w->SetTarget(s);
    }
    if (Insight) {
        Insight = visible(agent);
        if (Insight) {
            agent.setFiring(true);
            curentdistance = agent.distanceToPlayer();
            // The baseline stays fixed while sight lasts. Captured at 10 m, the agent stands while
            // the player is at 11.5 m, and at 12.5 m walks until the gap is back to 12 m.
            if (curentdistance > distance + 2) {
                agent.setSpeed(2.7f);
                agent.setDestination(agent.playerPosition());
                agent.setStoppingDistance(3);
            } else {
                agent.setStoppingDistance(curentdistance);
                agent.setSpeed(0);
                sl::Transform& t = agent.transform();
                const glm::vec3 look = agent.playerPosition() - t.position();
                if (glm::dot(look, look) > 1e-10f) {
                    const glm::quat from = t.rotation();
                    // Turns by a share of the remaining angle, 3% for a 0.02 s frame; the cap at 1
                    // stops a frame longer than 0.67 s from turning past the player.
                    const glm::quat to = glm::slerp(from, sl::Transform::lookRotation(look), std::min(1.0f, dt * 1.5f));
                    if (to != from) t.setRotation(to); // once turned, the body is left as it is
                }
            }
        } else {
            agent.setAim(0); // firing stops at the next update
        }
    } else {
        agent.setAim(0);
        agent.setFiring(false);
        Insight = visible(agent);
        // Runs on below zero until sight returns, so after the first second the destination
        // follows the player at each update.
        timer -= dt;
        if (Insight) {
            agent.setAim(1);
            distance = agent.distanceToPlayer();
            timer = 1;
            agent.setSpeed(2.7f);
        } else if (timer <= 0) {
            agent.setDestination(agent.playerPosition());
            agent.setStoppingDistance(3);
            agent.setSpeed(2.7f);
        }
    }
    // Comes last so that it overrides the firing switched on above in the same update.
    if (game::Myplayer* p = agent.Myplayer.get(); p && p->dead) {
        agent.setFiring(false);
        agent.ChangeState(Idle);
    }
}

void AiAttackPlayerState::Exit(AiAgent& agent) { agent.setSpeed(0); }

} // namespace game
