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
    collectBodies(false);
    // The body part the camera watches after death; the hips when the level names none (the
    // skeleton is built at run time, so level data cannot always point into it).
    if (!rad && animator)
        if (sl::Transform* hips = animator->getBoneTransform(sl::HumanBone::Hips)) rad = &hips->object();
    DeactivateRadgoll();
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
    RagdollSwitch::ActivateRadgoll();
}

} // namespace game
