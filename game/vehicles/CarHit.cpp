/*
 * A kinematic prop gets a trigger box built in start around its solid colliders. A car part
 * entering that box, or a "Car" object colliding with the prop itself, leads to hitByCar, which
 * plays the sound if it is due and then calls release. Release makes the body dynamic and destroys
 * the box, so later hits add only sound.
 */
#include "game/vehicles/CarHit.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/common.hpp>

#include <vector>

namespace game {

namespace {

// The collider may sit on a part of the car (its body, a bumper): the car is the nearest
// object up the tree tagged "Car".
bool isCar(const sl::Component& other) {
    for (const sl::Transform* t = &other.object().transform(); t; t = t->parent())
        if (t->object().compareTag("Car")) return true;
    return false;
}

} // namespace

void CarHit::describe(sl::Describer& d) {
    d.field("rb", rb);
    d.field("audioSource", audioSource);
    d.field("hitSound", hitSound);
}

void CarHit::start() {
    rb = getComponent<sl::RigidBody>();
    if (!audioSource) audioSource = getComponent<sl::AudioSource>();
    sl::RigidBody* body = rb.get();
    if (!body || !body->isKinematic) return;
    // The sense volume covers every solid collider of the prop, grown by the margin.
    std::vector<sl::Collider*> cols;
    object().getComponentsInChildren<sl::Collider>(cols);
    bool any = false;
    glm::vec3 lo{0.0f}, hi{0.0f};
    for (sl::Collider* c : cols) {
        if (c->isTrigger) continue;
        const sl::Bounds b = c->bounds();
        // The first solid collider sets both corners; merging it with the zero start values would
        // stretch the box to the world origin.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return;
    sl::SceneObject& sense = scene().createObject("CarSense", &transform());
    sense.setLayer(object().layer());
    sense.transform().setPosition((lo + hi) * 0.5f);
    // The box is a child and inherits the prop's scale, so its world size is divided by that
    // scale. A 1 m wide prop at scale 2 gets (1 + 1.5) / 2 = 1.25 local units, which is 2.5 m in
    // the world. The absolute value handles mirrored props and the floor prevents division by
    // zero.
    const glm::vec3 scale = glm::max(glm::abs(transform().lossyScale()), glm::vec3(1e-4f));
    auto& box = sense.addComponent<sl::BoxCollider>();
    box.isTrigger = true;
    box.size = (hi - lo + glm::vec3(2.0f * SenseMargin)) / scale;
    mSense = &sense;
}

void CarHit::hitByCar() {
    const float now = scene().time().time();
    // The wait counts from the last sound really played, so a hit without a source or clip does
    // not start it. The very low initial mLastSound lets the first hit through.
    if (now - mLastSound >= 0.5f)
        if (sl::AudioSource* a = audioSource.get(); a && !hitSound.empty()) {
            a->playOneShot(hitSound);
            mLastSound = now;
        }
    release();
}

void CarHit::release() {
    if (sl::RigidBody* body = rb.get()) body->isKinematic = false;
    if (sl::SceneObject* s = mSense.get()) scene().destroy(*s);
}

void CarHit::onCollisionEnter(const sl::Collision& c) {
    sl::SceneObject* other = c.gameObject.get();
    if (other && other->compareTag("Car")) hitByCar();
}

void CarHit::onTriggerEnter(sl::Component& other) {
    if (isCar(other)) hitByCar();
}

} // namespace game
