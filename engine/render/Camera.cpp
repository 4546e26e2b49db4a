/*
 * Maps between world space and screen pixels, and keeps the camera in the scene's enabled set
 * while it is enabled. Both mappings use the transform, the vertical field of view and the aspect
 * of the screen size passed in, so one undoes the other only when given the same size. Neither
 * reads the viewport or the clip distances.
 */
#include "engine/render/Camera.h"

#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace sl {

void Camera::describe(Describer& d) {
    d.field("fieldOfView", fieldOfView, {1, 179, "deg"});
    d.field("nearClip", nearClip, {0.001, 100000, "m"});
    d.field("farClip", farClip, {0.001, 1000000, "m"});
    d.field("cullingMask", cullingMask);
    d.field("depth", depth, {-1000, 1000});
    d.field("viewport", viewport, {0, 1});
    d.field("targetTexture", targetTexture);
    d.field("clearColor", clearColor);
}

void Camera::awake() { scene().system<EnabledSet<Camera, true>>(); }
void Camera::onEnable() { scene().system<EnabledSet<Camera, true>>().add(*this, mSetSlot); }
void Camera::onDisable() {
    if (auto* set = scene().findSystem<EnabledSet<Camera, true>>()) set->remove(mSetSlot);
}

Camera* Camera::main(const Scene& scene) {
    // Asked every frame by several behaviours: walks the objects without gathering them.
    Camera* found = nullptr;
    scene.findWithTag("MainCamera", [&found](SceneObject& o) {
        Camera* c = o.getComponent<Camera>();
        // A tagged object without an enabled camera leaves the result null, so the callback
        // returns false and a later match can still be found.
        if (c && c->isActiveAndEnabled()) found = c;
        return found != nullptr;
    });
    return found;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, glm::vec2 screen) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const float f = 1.0f / std::tan(glm::radians(fieldOfView) * 0.5f);
    // On the eye plane the divisions below would blow up, so the screen centre is returned
    // instead.
    if (std::abs(local.z) < 1e-6f) return glm::vec3(screen * 0.5f, local.z);
    // At 90 degrees f is 1: local (1, 0.5, 1) on a 200 x 100 screen gives nx 0.5, ny 0.5 and pixel
    // (150, 75). A negative z mirrors the point, so callers must check the returned z.
    const float nx = local.x * f / aspect / local.z;
    const float ny = local.y * f / local.z;
    return glm::vec3((nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y, local.z);
}

void Camera::screenPointToRay(glm::vec2 pixel, glm::vec2 screen, glm::vec3& origin, glm::vec3& direction) const {
    const Transform& t = transform();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = screen.x > 0 ? pixel.x / screen.x * 2.0f - 1.0f : 0.0f;
    const float ny = screen.y > 0 ? pixel.y / screen.y * 2.0f - 1.0f : 0.0f;
    const glm::vec3 local(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
    origin = t.position();
    direction = glm::normalize(t.rotation() * local);
}

bool Camera::checkData(std::string& field, std::string& why) const {
    // The comparisons are negated so that NaN, which fails every comparison, is rejected too.
    if (!(fieldOfView >= 1 && fieldOfView <= 179)) return field = "fieldOfView", why = "must be 1..179 degrees", false;
    if (!(nearClip > 0)) return field = "nearClip", why = "must be greater than 0", false;
    if (!(farClip > nearClip)) return field = "nearClip", why = "must be nearer than farClip", false;
    if (!(viewport.z >= 0 && viewport.w >= 0)) return field = "viewport", why = "width and height must not be negative", false;
    return true;
}

} // namespace sl
