#include "game/player/WeaponHolder.h"

#include "game/player/FirstPersonHands.h"
#include "game/player/Myplayer.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/RaycastWeapon.h"

#include "engine/camera/FirstPersonCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

void WeaponHolder::describe(sl::Describer& d) {
    d.field("slot", slot, {0, 2});
    d.field("hand", hand, {-10, 10, "m"});
    d.field("scopedHand", scopedHand, {-10, 10, "m"});
    d.field("shoulder", shoulder, {-10, 10, "m"});
    d.field("raiseToShoulder", raiseToShoulder);
    d.field("fpsMaxPull", fpsMaxPull, {0, 10, "m"});
    d.field("back", back, {-10, 10, "m"});
    d.field("backEuler", backEuler, {-360, 360, "deg"});
    d.field("fpsHand", fpsHand, {-10, 10, "m"});
}

void WeaponHolder::lateUpdate() {
    const ActiveWeapon* w = ActiveWeapon::Instance;
    const RaycastWeapon* gun = w ? w->GetWeapon(slot) : nullptr;
    if (!gun || w->GunInHands() != gun) {
        transform().setLocalPose(back, sl::Transform::fromEuler(backEuler));
        return;
    }
    Myplayer* player = Myplayer::Instance;
    // The first-person camera's own object moves with the player (the main camera follows it
    // only after this hook), so the gun placed from it keeps still in the view while walking.
    const sl::Transform* view = nullptr;
    if (const sl::FirstPersonCamera* fps = w->playerFPSCamera.get()) view = &fps->transform();
    else if (const sl::Camera* main = sl::Camera::main(scene())) view = &main->transform();
    if (mHandsOf.get() != player) {
        mHands = player ? player->object().getComponent<FirstPersonHands>() : nullptr;
        mHandsOf = player;
    }
    FirstPersonHands* hands = mHands.get();
    if (player && player->Fps && !w->scoped && view) {
        transform().setPosition(view->transformPoint(fpsHand));
    } else if (w->scoped) {
        transform().setLocalPosition(scopedHand);
    } else {
        glm::vec3 at = player && player->Aim && raiseToShoulder ? shoulder : hand;
        if (hands && raiseToShoulder) at.y -= hands->chestDrop();
        transform().setLocalPosition(at);
    }
    // Through the scope the gun looks where the eye looks, so its scope camera's aim ray (and so
    // the aim point) runs along the centre of the view.
    if (const sl::Camera* eye = sl::Camera::main(scene()); w->scoped && eye) {
        transform().setRotation(eye->transform().rotation());
    } else if (const sl::SceneObject* aim = w->crossHairTarget.get()) {
        const glm::vec3 to = aim->transform().position() - transform().position();
        if (glm::dot(to, to) > 1e-4f) transform().setRotation(sl::Transform::lookRotation(to));
    } else {
        transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Both hands on the gun, in this same frame (the animation step has already run).
    if (hands && !w->scoped) {
        // In first person the gun stays in view: pulled back a little at most.
        if (raiseToShoulder || player->Fps) hands->fit(transform(), gun->transform(), player->Fps ? fpsMaxPull : 10.0f);
        hands->hold();
    }
}

} // namespace game
