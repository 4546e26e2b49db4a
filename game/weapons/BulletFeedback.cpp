/*
 * Turns a bullet's hit into a sound and a mark, and a piece of its flight into a single near-miss
 * crack. Impact classifies the hit object through surfaceOf and uses the resulting number as the
 * index into both clips and Marks. Passing measures each piece of path against the object that
 * head() finds and remembers, and notes the crack in the Bullet itself, so this behaviour keeps no
 * list of bullets.
 */
#include "game/weapons/BulletFeedback.h"

#include "game/weapons/ImpactSurface.h"
#include "game/weapons/Health.h"
#include "game/weapons/HitBox.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// The order must match the Surface enum, since surfaceIndex returns the position here as the
// surface number: "wood" gives 2, which is Wood.
constexpr std::array<const char*, BulletFeedback::SurfaceCount> kSurfaces = {"flesh", "metal", "wood", "stone",
                                                                             "water", "glass", "ground"};
constexpr float kMarkLift = 0.03f; // metres off the surface, so the mark is not hidden in it

} // namespace

void BulletFeedback::describe(sl::Describer& d) {
    d.field("audioSource", audioSource);
    d.field("volume", volume, {0, 1});
    d.field("clips", clips);
    d.field("Marks", Marks);
    d.field("nearMissClip", nearMissClip);
    d.field("nearMissRadius", nearMissRadius, {0, 100, "m"});
    d.field("listener", listener);
}

bool BulletFeedback::checkData(std::string& field, std::string& why) const {
    if (clips.size() > SurfaceCount) return field = "clips", why = "there are 7 surfaces, one clip each", false;
    if (Marks.size() > SurfaceCount) return field = "Marks", why = "there are 7 surfaces, one mark each", false;
    if (!std::isfinite(nearMissRadius) || nearMissRadius < 0)
        return field = "nearMissRadius", why = "the radius must be a finite number of metres, 0 or more", false;
    return true;
}

int BulletFeedback::surfaceIndex(const std::string& name) {
    for (std::size_t i = 0; i < kSurfaces.size(); ++i)
        if (name == kSurfaces[i]) return int(i);
    return -1;
}

int BulletFeedback::surfaceOf(const sl::SceneObject& hit) {
    for (const sl::Transform* t = &hit.transform(); t; t = t->parent())
        if (const ImpactSurface* s = t->object().getComponent<ImpactSurface>()) {
            const int i = surfaceIndex(s->surface);
            // An unknown surface name does not end the search: the walk goes on to the parents,
            // and then to the hit box and tag checks.
            if (i >= 0) return i;
        }
    if (hit.getComponent<HitBox>()) return Flesh; // a body part, the player's included
    const std::string& tag = hit.tag;
    if (tag == "Water") return Water;
    if (tag == "Tree") return Wood;
    if (tag == "Ground") return Ground;
    if (tag == "Enemy" || tag == "Player") return Flesh;
    for (const sl::Transform* t = &hit.transform(); t; t = t->parent())
        if (t->object().compareTag("Car")) return Metal;
    return Stone;
}

int BulletFeedback::Impact(const sl::RaycastHit& hit) {
    if (!hit.collider) return Stone;
    const int surface = surfaceOf(hit.collider->object());
    const auto k = std::size_t(surface);
    // Either list may be shorter than the surface list; a surface beyond its end just goes without
    // that effect.
    if (k < clips.size() && !clips[k].empty())
        if (sl::AudioSource* a = audioSource.get()) a->playOneShotAt(clips[k], hit.point, volume);
    if (k < Marks.size())
        if (sl::ParticleSystem* m = Marks[k].get()) {
            m->transform().setPositionAndRotation(hit.point + hit.normal * kMarkLift, sl::Transform::lookRotation(hit.normal));
            m->emit(1);
        }
    return surface;
}

sl::SceneObject* BulletFeedback::head() {
    if (sl::SceneObject* h = listener.get()) return h;
    sl::SceneObject* player = scene().findWithTag("Player");
    if (!player) return nullptr;
    sl::Transform* h = player->transform().find("Head");
    // Kept in the public field, so the tag search runs again only when the handle no longer
    // resolves.
    listener = h ? &h->object() : player;
    return listener.get();
}

void BulletFeedback::Passing(glm::vec3 start, glm::vec3 end, Bullet& bullet) {
    if (bullet.nearMissPlayed || !(nearMissRadius > 0) || nearMissClip.empty()) return;
    sl::SceneObject* h = head();
    if (!h) return;
    const glm::vec3 p = h->transform().position();
    const glm::vec3 d = end - start;
    const float len2 = glm::dot(d, d);
    // The nearest point as a fraction of the path, clamped to its ends. From (0,0,0) to (10,0,0)
    // with the head at (4,1,0), k is 40 / 100 = 0.4 and the distance is 1. A path of no length
    // takes 0, which avoids dividing by zero.
    const float k = len2 > 0 ? std::clamp(glm::dot(p - start, d) / len2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 nearest = start + d * k;
    if (!(glm::distance(nearest, p) < nearMissRadius)) return;
    bullet.nearMissPlayed = true;
    // Heard from the point of the path next to the head, so it comes from the side it passed.
    if (sl::AudioSource* a = audioSource.get()) a->playOneShotAt(nearMissClip, nearest, volume);
}

} // namespace game
