/*
 * Casts the detector rays each frame and turns their pattern into the climb button's visibility
 * and an animator parameter. The IK pass works separately: it finds the surface below `edge`,
 * moves the hand objects to its height and, on objects tagged "vault", uses them as the animator's
 * hand goals.
 */
#include "game/player/checkclimb.h"

#include "game/player/Actionanim.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"

namespace game {

void checkclimb::describe(sl::Describer& d) {
    d.field("edge", edge);
    d.field("lhand", lhand);
    d.field("rhand", rhand);
    d.field("layerMask", layerMask);
    d.field("detects", detects);
    d.field("climbui", climbui);
    d.field("climbingUI", climbingUI);
    d.field("anim", anim);
    d.field("index", index, {0, 1000});
}

void checkclimb::awake() { instance = this; }

void checkclimb::onDestroy() {
    // A newer instance may have taken the slot, and then it must stay.
    if (instance == this) instance = nullptr;
}

void checkclimb::start() { anim = object().getComponent<sl::Animator>(); }

void checkclimb::update() {
    // 1. the six detector rays
    for (int i = 0; i < 6; ++i) {
        // A missing or empty detector slot counts as a miss.
        sl::SceneObject* d = i < int(detects.size()) ? detects[i].get() : nullptr;
        bool hit = false;
        if (d)
            hit = sl::Physics::raycast(scene(), d->transform().position(), d->transform().forward(), 0.5f, hitinfo, layerMask,
                                       sl::QueryTriggers::Ignore);
        clim[i] = hit;
        // The last hit wins, so `index` ends at the highest detector that hit: hits at 1 and 3
        // leave 3. With no hit at all it keeps its earlier value.
        if (hit) index = i;
    }
    // 2. the button shows where a climb fits; the top detector hitting means too high
    const bool anyLow = clim[0] || clim[1] || clim[2] || clim[3] || clim[4];
    // Hits at 0 to 2 with 5 clear show the button; a hit at 5 as well hides it.
    const bool show = anyLow && !clim[5];
    if (show) climbingUI = false;
    if (climbui) climbui->setActive(show);
    // 3. which climb animation fits
    if (sl::Animator* a = anim.get()) {
        // An index of 5 matches no branch, so the parameter keeps its last value.
        if (index == 0) a->setInteger(mClimbanim, 0);
        else if (index >= 1 && index <= 3) a->setInteger(mClimbanim, 1);
        else if (index == 4) a->setInteger(mClimbanim, 2);
    }
}

void checkclimb::onAnimatorIK(int) {
    sl::SceneObject* e = edge.get();
    if (!e) return;
    sl::RaycastHit hit;
    // With no surface within 2 m below the edge, the hands, the IK goals and the jump flag all
    // stay untouched.
    if (!sl::Physics::raycast(scene(), e->transform().position(), glm::vec3(0, -1, 0), 2.0f, hit, layerMask,
                              sl::QueryTriggers::Ignore))
        return;
    for (sl::SceneObject* h : {lhand.get(), rhand.get()}) {
        if (!h) continue;
        glm::vec3 p = h->transform().position();
        // Only the height changes; the hands keep their own sideways placement along the ledge.
        p.y = hit.point.y;
        h->transform().setPosition(p);
    }
    sl::SceneObject* hitObject = (hit.transform ? &hit.transform->object() : nullptr);
    if (hitObject && hitObject->compareTag("vault")) {
        if (sl::Animator* a = anim.get()) {
            const glm::vec3 fwd = transform().forward();
            // The surface normal serves as the up direction, so the hands tilt with a sloping
            // ledge while facing the way the character does.
            const glm::quat look = sl::Transform::lookRotation(fwd, hit.normal);
            if (lhand) {
                a->setIKPosition(sl::AvatarIKGoal::LeftHand, lhand->transform().position());
                a->setIKRotation(sl::AvatarIKGoal::LeftHand, look);
            }
            if (rhand) {
                a->setIKPosition(sl::AvatarIKGoal::RightHand, rhand->transform().position());
                a->setIKRotation(sl::AvatarIKGoal::RightHand, look);
            }
        }
    }
    // Reached for every surface found, tagged or not.
    if (Actionanim::Instance) Actionanim::Instance->jump = false;
}

} // namespace game
