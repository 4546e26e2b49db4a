#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace sl {
class AudioSource;
class ColorAdjustments;
class Image;
} // namespace sl

namespace game {

class Health;

// Tells the player where the damage comes from and how bad it is. Each hit shows an arc round the
// crosshair that points at the shooter (turning with the camera, so it stays on him) and fades
// over `fadeTime`; a few arcs can show at once. A red edge flashes as strongly as the damage was.
// Under `lowHealth` the heart beats and the picture loses its colour until the player is healed.
class DamageIndicator : public sl::Behaviour {
    SL_COMPONENT(DamageIndicator)
public:
    std::vector<sl::Handle<sl::Image>> arcs; // square elements centred on the crosshair, arc at the top
    sl::Handle<sl::Image> vignette;          // full-screen red edge
    sl::Handle<Health> health;               // the player's, watched for the low-health state
    sl::Handle<sl::AudioSource> heartbeat;
    sl::Handle<sl::ColorAdjustments> grade;  // the picture's colour while health is low
    float fadeTime = 1;           // seconds an arc and the red edge take to fade out
    float vignettePerDamage = 0.04f; // opacity of the red edge per point of damage
    float vignetteMax = 0.75f;
    float lowHealth = 25;         // below this (and above 0) the low-health state is on
    float lowSaturation = 0.25f;  // the picture's saturation in that state
    float beatInterval = 0.85f;   // seconds between heartbeats

    // What the runner can watch: per arc, its direction on screen (degrees clockwise from straight
    // up) and its opacity (0 when unused); the red edge's opacity; the low-health state.
    std::vector<float> angles;
    std::vector<float> alphas;
    float vignetteAlpha = 0;
    bool low = false;

    void describe(sl::Describer& d) override;

    // A hit on the player: `direction` is the way the bullet travelled (zero or straight down for
    // damage without a shooter, such as a fall), `damage` its points.
    void OnHit(glm::vec3 direction, float damage);

    // Where a shooter lies on screen: degrees clockwise from straight up, given the way his bullet
    // travelled and the camera's forward and right directions (all in world space).
    static float screenAngle(glm::vec3 bulletDirection, glm::vec3 cameraForward, glm::vec3 cameraRight);

protected:
    void awake() override;
    void update() override;

private:
    struct Slot {
        glm::vec3 from{0.0f}; // towards the shooter, horizontal, unit
        float age = 0;
        bool used = false;
    };
    std::vector<Slot> mSlots;
    float mVignettePeak = 0;
    float mVignetteAge = 0;
    float mBeat = 0;
    float mArcAlpha = 1, mVignetteColorAlpha = 1; // the elements' own opacity at full strength
    void showArcs();
    void setLow(bool on);
};

} // namespace game
