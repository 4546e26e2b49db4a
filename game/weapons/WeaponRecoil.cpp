/*
 * Turns each shot into a camera kick spread over several frames. GenerateRecoil starts the timer,
 * shakes the camera, loads the current pattern entry and plays the recoil animations; update then
 * feeds that entry into the look angles of one camera, chosen by fps, until the timer runs out.
 * The two share time, verticalRecoil and HorizontalRecoil.
 */
#include "game/weapons/WeaponRecoil.h"

#include "engine/anim/Animator.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace game {

void WeaponRecoil::describe(sl::Describer& d) {
    d.field("playerCamera", playerCamera);
    d.field("playerFPSCamera", playerFPSCamera);
    d.field("pov", pov);
    d.field("cameraShake", cameraShake);
    d.field("rigController", rigController);
    d.field("ReoilUIcontrol", ReoilUIcontrol);
    d.field("fps", fps);
    d.field("verticalRecoil", verticalRecoil, {-1000, 1000});
    d.field("HorizontalRecoil", HorizontalRecoil, {-1000, 1000});
    d.field("recoilpattern", recoilpattern, {-1000, 1000});
    d.field("duration", duration, {0.001, 10, "s"});
    d.field("time", time, {-10, 10, "s"});
    d.field("index", index, {0, 1000000});
    d.op("GenerateRecoil", [this](std::string name) { GenerateRecoil(name); });
}

bool WeaponRecoil::checkData(std::string& field, std::string& why) const {
    // The comma expression fills in both strings and then yields false as the result.
    if (recoilpattern.empty()) return field = "recoilpattern", why = "a gun needs at least one recoil entry", false;
    for (const glm::vec2& e : recoilpattern)
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return field = "recoilpattern", why = "recoil entries must be finite numbers", false;
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(duration > 0) || !std::isfinite(duration))
        return field = "duration", why = "the recoil duration must be a finite number above 0", false;
    return true;
}

void WeaponRecoil::awake() {
    if (!cameraShake) cameraShake = object().getComponent<sl::ImpulseSource>();
}

// Wraps round, so a pattern of 3 runs 0, 1, 2, 0. An empty pattern gives 0 and avoids a modulo by
// zero.
int WeaponRecoil::NextIndex(int i) const {
    const int n = int(recoilpattern.size());
    return n > 0 ? (i + 1) % n : 0;
}

void WeaponRecoil::GenerateRecoil(const std::string& weaponName) {
    // A shot during a running kick replaces what is left of it; kicks do not add up.
    time = duration;
    if (sl::ImpulseSource* shake = cameraShake.get()) {
        const sl::Camera* main = sl::Camera::main(scene());
        shake->generateImpulse(main ? main->transform().forward() : glm::vec3(0, 0, 1));
    }
    if (!recoilpattern.empty()) {
        // index can be set from data and may lie beyond a shorter pattern, so it is checked before
        // use.
        if (index < 0 || index >= int(recoilpattern.size())) index = 0;
        verticalRecoil = recoilpattern[std::size_t(index)].y;
        HorizontalRecoil = recoilpattern[std::size_t(index)].x;
        index = NextIndex(index);
    }
    if (sl::Animator* rig = rigController.get()) rig->play("Weapon_recoil_" + weaponName, 1, 0.0f);
    if (sl::Animator* ui = ReoilUIcontrol.get()) ui->play("recoil_" + weaponName, 0, 0.0f);
}

void WeaponRecoil::update() {
    if (time <= 0) return;
    const float dt = scene().time().deltaTime();
    // A non-positive duration would divide by zero: such a kick is applied in one frame.
    const float share = duration > 0 ? dt / duration : 1.0f;
    // With duration 0.1 and frames of 0.02 s, share is 0.2: an entry with y = 5 changes the tilt
    // by -0.1 a frame, -0.5 over five frames.
    if (fps) {
        if (sl::PanTilt* p = pov.get()) {
            p->tiltValue += (verticalRecoil / -10.0f) * share;
            p->panValue += (HorizontalRecoil / -10.0f) * share;
        }
    } else if (sl::OrbitCamera* cam = playerCamera.get()) {
        // The vertical divisor is 1000 because this axis is a fraction of the orbit's height, not
        // degrees: y = 5 moves it by -0.005 in all.
        cam->yAxisValue += (verticalRecoil / -1000.0f) * share;
        cam->xAxisValue += (HorizontalRecoil / -10.0f) * share;
    }
    time -= dt;
}

} // namespace game
