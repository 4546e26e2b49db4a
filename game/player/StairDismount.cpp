/*
 * Lets a click push a ragdoll's body part and adds up the points its impacts earn. throwAt finds
 * the part by a ray and stores target, push and end time; update applies the push until that time
 * passes. RagdollPartScript, which start puts on each body, asks pointsFor for the points and adds
 * them to score.
 */
#include "game/player/StairDismount.h"

#include "game/player/RagdollHelper.h"
#include "game/player/RagdollPartScript.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace game {

void StairDismount::describe(sl::Describer& d) {
    d.field("impactEndTime", impactEndTime, {-1e9, 1e9, "s"});
    d.field("impactTarget", impactTarget);
    d.field("impact", impact, {-1e9, 1e9});
    d.field("score", score, {-2147483647, 2147483647});
    d.field("scoreTextTemplate", scoreTextTemplate);
    d.op("throwAt", [this](const std::string& xy) {
        float x = 0, y = 0;
        if (std::sscanf(xy.c_str(), "%f %f", &x, &y) == 2) throwAt({x, y});
    });
}

int StairDismount::pointsFor(float relativeSpeed) {
    // Written as a negation so that a NaN speed also scores 0.
    if (!(relativeSpeed > 4)) return 0;
    // 4.5 rounds to 4 and gives 400, 5.5 rounds to 6 and gives 600.
    return int(std::nearbyint(relativeSpeed)) * 100; // the default rounding mode: halves to even
}

void StairDismount::start() {
    std::vector<sl::RigidBody*> bodies;
    object().getComponentsInChildren(bodies);
    for (sl::RigidBody* b : bodies) b->object().addComponent<RagdollPartScript>().mainScript = this;
    mHelper = object().getComponent<RagdollHelper>();
}

void StairDismount::throwAt(glm::vec2 pixel) {
    sl::Camera* cam = sl::Camera::main(scene());
    if (!cam) return;
    glm::vec3 origin, dir;
    cam->screenPointToRay(pixel, sl::Input::screenSize(), origin, dir);
    sl::RaycastHit hit;
    // A hit on something without a rigid body throws nothing.
    if (!sl::Physics::raycast(scene(), origin, dir, sl::PhysicsWorld::kMaxRayLength, hit) || !hit.rigidbody) return;
    // Ragdoll comes first because kinematic bodies do not respond to forces. If the character is
    // already down this does nothing, and the push still follows.
    if (RagdollHelper* helper = mHelper.get()) helper->setRagdolled(true);
    impactTarget = hit.rigidbody;
    impact = glm::normalize(dir) * 2.0f;
    impactEndTime = scene().time().time() + 0.25f;
}

void StairDismount::update() {
    if (sl::Input::getMouseButtonDown(0)) throwAt(sl::Input::mousePosition());
    if (sl::Input::getKeyDown(sl::Key::Space))
        if (RagdollHelper* helper = mHelper.get()) helper->setRagdolled(false);
    if (scene().time().time() < impactEndTime)
        if (sl::RigidBody* b = impactTarget.get()) b->addForce(impact, sl::ForceMode::VelocityChange);
}

} // namespace game
