/*
 * Shows where hits came from with fading arcs, flashes the screen edge by the damage taken, and
 * signals low health with a heartbeat and reduced saturation. OnHit records a hit in a slot and
 * raises the edge flash; update ages both, and showArcs turns that state into image colours and
 * rotations. Slots pair with `arcs` by index, so both are brought to the same length before use.
 * Directions are kept in world space and converted at each showing, which keeps an arc pointing at
 * its source while the camera turns.
 */
#include "game/player/DamageIndicator.h"

#include "game/weapons/Health.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/SpriteImages.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSpriteSize = 128;
// Hits closer together than this share one arc instead of stacking.
constexpr float kSameSourceCos = 0.94f; // about 20 degrees

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// A plateau with soft sides: 0 at lo, 1 from lo + soft to hi - soft, and 0 again at hi. With 0.71,
// 0.97 and 0.025 it is full between 0.735 and 0.945.
float band(float x, float lo, float hi, float soft) {
    return std::clamp((x - lo) / soft, 0.0f, 1.0f) * std::clamp((hi - x) / soft, 0.0f, 1.0f);
}

// The two pictures are drawn here once, so that no file is needed: a ring segment at the top of
// its square (thicker in the middle, so it reads as pointing), and a soft dark-to-clear edge.
void makeSprites() {
    if (!sl::SpriteImages::exists("damage_arc")) {
        std::vector<std::uint8_t> px(std::size_t(kSpriteSize * kSpriteSize * 4), 255);
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x) {
                // Samples pixel centres on a -1 to 1 square, so column 0 lies at about -0.992 and
                // column 127 at 0.992.
                const float u = (float(x) + 0.5f) / kSpriteSize * 2 - 1, v = (float(y) + 0.5f) / kSpriteSize * 2 - 1;
                const float r = std::sqrt(u * u + v * v);
                // The swapped arguments measure the angle from the v axis, so 0 degrees is the
                // middle of the segment.
                const float deg = std::abs(std::atan2(u, v)) * 180.0f / kPi;
                const float half = 30.0f;
                // The inner edge sits at 0.71 in the middle and 0.80 at 30 degrees, while the
                // outer edge stays at 0.97.
                const float inner = 0.80f - 0.09f * std::max(0.0f, 1.0f - deg / half);
                const float a = band(r, inner, 0.97f, 0.025f) * std::clamp((half - deg) / 10.0f, 0.0f, 1.0f);
                // Only alpha is written; red, green and blue keep the 255 they were filled with.
                px[std::size_t((y * kSpriteSize + x) * 4 + 3)] = std::uint8_t(std::lround(255.0f * a));
            }
        sl::SpriteImages::add("damage_arc", kSpriteSize, kSpriteSize, std::move(px));
    }
    if (!sl::SpriteImages::exists("damage_vignette")) {
        std::vector<std::uint8_t> px(std::size_t(kSpriteSize * kSpriteSize * 4), 255);
        for (int y = 0; y < kSpriteSize; ++y)
            for (int x = 0; x < kSpriteSize; ++x) {
                const float u = (float(x) + 0.5f) / kSpriteSize * 2 - 1, v = (float(y) + 0.5f) / kSpriteSize * 2 - 1;
                const float r = std::sqrt(u * u + v * v);
                // Clear up to radius 0.55, about 0.65 at the middle of a side, and fully opaque in
                // the corners.
                const float a = std::pow(std::clamp((r - 0.55f) / 0.6f, 0.0f, 1.0f), 1.5f);
                px[std::size_t((y * kSpriteSize + x) * 4 + 3)] = std::uint8_t(std::lround(255.0f * a));
            }
        sl::SpriteImages::add("damage_vignette", kSpriteSize, kSpriteSize, std::move(px));
    }
}

} // namespace

void DamageIndicator::describe(sl::Describer& d) {
    d.field("arcs", arcs);
    d.field("vignette", vignette);
    d.field("health", health);
    d.field("heartbeat", heartbeat);
    d.field("grade", grade);
    d.field("fadeTime", fadeTime, {0.05, 10, "s"});
    d.field("vignettePerDamage", vignettePerDamage, {0, 1});
    d.field("vignetteMax", vignetteMax, {0, 1});
    d.field("lowHealth", lowHealth, {0, 1000});
    d.field("lowSaturation", lowSaturation, {0, 1});
    d.field("beatInterval", beatInterval, {0.2, 10, "s"});
    d.field("angles", angles, {-180, 180, "deg"});
    d.field("alphas", alphas, {0, 1});
    d.field("vignetteAlpha", vignetteAlpha, {0, 1});
    d.field("low", low);
    // The zero direction has no side, so this operation flashes the edge without an arc.
    d.op("OnHit", [this](float damage) { OnHit(glm::vec3(0.0f), damage); });
}

void DamageIndicator::awake() {
    makeSprites();
    // The authored alphas must be read before showArcs overwrites them with faded ones. The first
    // arc's alpha serves for all arcs.
    if (const sl::Image* a = arcs.empty() ? nullptr : arcs.front().get()) mArcAlpha = a->color.rgba.w;
    if (const sl::Image* v = vignette.get()) mVignetteColorAlpha = v->color.rgba.w;
    showArcs();
}

float DamageIndicator::screenAngle(glm::vec3 bulletDirection, glm::vec3 cameraForward, glm::vec3 cameraRight) {
    // A bullet's direction points away from its source, hence the minus. A shot flying to the
    // camera's left came from the right and gives +90 degrees; straight ahead is 0.
    const glm::vec3 towards = -flat(bulletDirection);
    const float deg = std::atan2(glm::dot(towards, flat(cameraRight)), glm::dot(towards, flat(cameraForward))) * 180.0f / kPi;
    return std::isfinite(deg) ? deg : 0.0f;
}

void DamageIndicator::OnHit(glm::vec3 direction, float damage) {
    mSlots.resize(arcs.size());
    const glm::vec3 h = -flat(direction);
    const float len = glm::length(h);
    // Only a shot from the side has a direction to show; a fall or a shot from straight above
    // flashes the edge alone.
    if (len > 0.05f && std::isfinite(len) && !mSlots.empty()) {
        const glm::vec3 from = h / len;
        Slot* slot = nullptr;
        // Both vectors have length 1, so the dot product is the cosine of the angle between them.
        // A hit 15 degrees from an earlier one (0.966) renews its arc; one at 25 degrees (0.906)
        // needs another slot.
        for (Slot& s : mSlots)
            if (s.used && glm::dot(s.from, from) > kSameSourceCos) slot = &s;
        if (!slot)
            for (Slot& s : mSlots)
                if (!s.used) {
                    slot = &s;
                    break;
                }
        // With every slot in use, the oldest and so faintest arc gives way. The list is not empty
        // here, so max_element returns a valid slot.
        if (!slot) slot = &*std::max_element(mSlots.begin(), mSlots.end(), [](const Slot& a, const Slot& b) { return a.age < b.age; });
        *slot = Slot{from, 0.0f, true};
    }
    if (std::isfinite(damage) && damage > 0) {
        // Adds to what is still visible and not to the old peak: a flash faded to 0.2 plus 10
        // damage at 0.02 each starts again at 0.4, if vignetteMax allows it.
        mVignettePeak = std::min(vignetteMax, vignetteAlpha + damage * vignettePerDamage);
        mVignetteAge = 0;
    }
    showArcs();
}

void DamageIndicator::update() {
    const float dt = scene().time().deltaTime();
    mSlots.resize(arcs.size());
    // Reaching fadeTime frees the slot for a later hit.
    for (Slot& s : mSlots)
        if (s.used && (s.age += dt) >= fadeTime) s.used = false;
    mVignetteAge += dt;
    showArcs();
    const Health* h = health.get();
    // Zero health does not count as low, so the heartbeat and the desaturation end at death.
    setLow(h && h->currentHealth > 0 && h->currentHealth < lowHealth);
    if (low) {
        mBeat -= dt;
        if (mBeat <= 0) {
            if (sl::AudioSource* a = heartbeat.get()) a->playOneShot("heartbeat");
            // Adding the interval instead of assigning it keeps the rhythm: a beat 0.01 s late
            // leaves 0.99 of a 1 s interval.
            mBeat += beatInterval;
        }
    }
}

void DamageIndicator::showArcs() {
    // Without a main camera, angles are measured against the world's +z and +x axes.
    glm::vec3 forward(0, 0, 1), right(1, 0, 0);
    if (const sl::Camera* cam = sl::Camera::main(scene())) {
        forward = cam->transform().forward();
        right = cam->transform().right();
    }
    angles.resize(arcs.size());
    alphas.resize(arcs.size());
    mSlots.resize(arcs.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const Slot& s = mSlots[i];
        const float alpha = s.used ? std::clamp(1.0f - s.age / fadeTime, 0.0f, 1.0f) : 0.0f;
        // screenAngle expects the direction of flight, while the slot holds the direction towards
        // the source, so it is turned round.
        angles[i] = s.used ? screenAngle(-s.from, forward, right) : 0.0f;
        alphas[i] = alpha;
        sl::Image* img = arcs[i].get();
        // `angles` and `alphas` are already filled in for this index, even when its image is
        // missing.
        if (!img) continue;
        img->setEnabled(alpha > 0);
        img->color.rgba.w = mArcAlpha * alpha;
        // The element turns about its centre; on screen a positive turn is anticlockwise.
        img->transform().setLocalRotation(glm::angleAxis(-angles[i] * kPi / 180.0f, glm::vec3(0, 0, 1)));
    }
    // Derived from the peak and its age, so a repeated call in the same frame does not fade it
    // further.
    vignetteAlpha = mVignettePeak * std::clamp(1.0f - mVignetteAge / fadeTime, 0.0f, 1.0f);
    if (sl::Image* v = vignette.get()) {
        v->setEnabled(vignetteAlpha > 0);
        v->color.rgba.w = mVignetteColorAlpha * vignetteAlpha;
    }
}

void DamageIndicator::setLow(bool on) {
    if (on != low) mBeat = 0; // the first beat comes at once
    low = on;
    // Written on every update, so any other saturation set on this grade is replaced, by 1 when
    // health is not low.
    if (sl::ColorAdjustments* g = grade.get()) g->saturation = on ? lowSaturation : 1.0f;
}

} // namespace game
