/*
 * Drives the door animation and sounds through Open() and Close(), and each frame adds the touch
 * field's drag to the orbit camera's axes. start() must run first, as it finds the animator and
 * makes this car the current Instance.
 */
#include "game/vehicles/CarAnimations.h"

#include "game/player/FixedTouchField.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/scene/Scene.h"

namespace game {

void CarAnimations::describe(sl::Describer& d) {
    d.field("vcam", vcam);
    d.field("touchField", touchField);
    d.field("CameraAnglespeed", CameraAnglespeed, {0, 100, "deg/px"});
    d.field("anim", anim);
    d.field("audioSource", audioSource);
    d.field("openSound", openSound);
    d.field("closeSound", closeSound);
    d.op("Open", [this] { Open(); });
    d.op("Close", [this] { Close(); });
}

void CarAnimations::start() {
    Instance = this;
    anim = getComponent<sl::Animator>();
    // A source assigned beforehand wins over the one on this object.
    if (!audioSource) audioSource = getComponent<sl::AudioSource>();
}

void CarAnimations::onDestroy() {
    // Another car may have started later and must remain the current one.
    if (Instance == this) Instance = nullptr;
}

void CarAnimations::update() {
    sl::OrbitCamera* cam = vcam.get();
    FixedTouchField* field = touchField.get();
    if (!cam || !field) return;
    const float dt = scene().time().deltaTime();
    cam->xAxisValue += field->TouchDist.x * 50.0f * CameraAnglespeed * dt;
    // At speed 0.2 and a 0.02 s frame, a 36 px drag adds 0.04 here but 7.2 to the horizontal axis,
    // since the vertical one is scaled down by 180.
    cam->yAxisValue += (field->TouchDist.y / 360.0f * 2.0f * 50.0f) * CameraAnglespeed * dt;
}

void CarAnimations::Open() {
    if (sl::Animator* a = anim.get()) {
        // Both flags are written so that they end up opposite, whichever call came before.
        a->setBool("Open", true);
        a->setBool("Close", false);
    }
    // The sound does not depend on the animator, so a car without one is still heard.
    if (sl::AudioSource* s = audioSource.get(); s && !openSound.empty()) s->playOneShot(openSound);
}

void CarAnimations::Close() {
    if (sl::Animator* a = anim.get()) {
        a->setBool("Close", true);
        a->setBool("Open", false);
    }
    if (sl::AudioSource* s = audioSource.get(); s && !closeSound.empty()) s->playOneShot(closeSound);
}

} // namespace game
