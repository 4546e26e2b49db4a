/*
 * Switches the character between animated and physical motion. start() collects the bodies and the
 * animator and leaves the character animated. Activation stops the player's behaviours, points the
 * camera at the watched part and hands the bodies to physics.
 */
#include "game/player/Radgoll.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"
#include "game/player/checkclimb.h"
#include "game/weapons/ActiveWeapon.h"

#include "engine/anim/Animator.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Radgoll::describe(sl::Describer& d) {
    d.field("rigidbodies", rigidbodies);
    d.field("maincam", maincam);
    d.field("Player", Player);
    d.field("rad", rad);
    d.field("animator", animator);
    d.op("ActivateRadgoll", [this] { ActivateRadgoll(); });
    d.op("DeactivateRadgoll", [this] { DeactivateRadgoll(); });
}

void Radgoll::start() {
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    rigidbodies.assign(bodies.begin(), bodies.end());
    animator = object().getComponent<sl::Animator>();
    // The body part the camera watches after death; the hips when the level names none (the
    // skeleton is built at run time, so level data cannot always point into it).
    if (!rad && animator)
        if (sl::Transform* hips = animator->getBoneTransform(sl::HumanBone::Hips)) rad = &hips->object();
    // Must come last, as it works on the bodies and the animator found above.
    DeactivateRadgoll();
}

void Radgoll::DeactivateRadgoll() {
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = true;
    if (animator) animator->setEnabled(true);
}

template <class T>
static void disable(sl::SceneObject& o) {
    // A behaviour that the player lacks is simply skipped.
    if (T* b = o.getComponent<T>()) b->setEnabled(false);
}

void Radgoll::ActivateRadgoll() {
    if (sl::SceneObject* p = Player.get()) {
        disable<Actionanim>(*p);
        disable<Myplayer>(*p);
        disable<ActiveWeapon>(*p);
        disable<checkclimb>(*p);
        // the reload behaviour joins this list when reloading exists
    }
    if (sl::OrbitCamera* cam = maincam.get()) {
        cam->lookAt = rad;
        cam->follow = rad;
    }
    for (auto& b : rigidbodies)
        if (sl::RigidBody* body = b.get()) body->isKinematic = false;
    // A running animator would keep writing the bone poses over the physical motion.
    if (animator) animator->setEnabled(false);
}

// Pushes the hips only, and the joints carry the motion on. VelocityChange ignores the mass.
// Kinematic bodies do not react to forces, so this has an effect only after ActivateRadgoll().
void Radgoll::ApplyForce(glm::vec3 force) {
    if (!animator) return;
    if (sl::Transform* hips = animator->getBoneTransform(sl::HumanBone::Hips))
        if (sl::RigidBody* body = hips->object().getComponent<sl::RigidBody>()) body->addForce(force, sl::ForceMode::VelocityChange);
}

} // namespace game
