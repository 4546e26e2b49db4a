/*
 * Places its own object on the aim camera's centre ray, at the hit point or a fixed distance
 * ahead.
 */
#include "game/weapons/CrossHairTarget.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace game {

void CrossHairTarget::describe(sl::Describer& d) {
    d.field("maincamera", maincamera);
    d.field("layerMask", layerMask);
}

void CrossHairTarget::track() {
    const sl::Camera* cam = maincamera.get();
    // Without a camera the aim point stays where it last was.
    if (!cam) return;
    const glm::vec3 from = cam->transform().position(), forward = cam->transform().forward();
    sl::RaycastHit hit;
    sl::PhysicsWorld* world = scene().findSystem<sl::PhysicsWorld>();
    // A scene with no physics world is treated like a ray that meets nothing.
    if (world && world->raycast(from, forward, 1500.0f, hit, layerMask, sl::QueryTriggers::Ignore))
        transform().setPosition(hit.point);
    else
        transform().setPosition(from + forward * 1000.0f);
}

} // namespace game
