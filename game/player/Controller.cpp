/*
 * Splits the work between two callbacks that share `velocity`: update reads the pointer and the
 * axes, turns the object and sets the velocity, and physicsStep moves the body with it. A step
 * that runs without a new update in between reuses the last velocity.
 */
#include "game/player/Controller.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace game {

void Controller::describe(sl::Describer& d) {
    d.field("moveSpeed", moveSpeed, {0, 1000, "m/s"});
    d.field("rigidbody", rigidbody);
    d.field("viewCamera", viewCamera);
    d.field("velocity", velocity, {-100000, 100000, "m/s"});
}

void Controller::start() {
    rigidbody = getComponent<sl::RigidBody>();
    viewCamera = sl::Camera::main(scene());
}

void Controller::update() {
    if (sl::Camera* cam = viewCamera.get()) {
        // The point under the pointer at a depth equal to the camera's height.
        const sl::Transform& ct = cam->transform();
        const float depth = ct.position().y;
        glm::vec3 origin, dir;
        cam->screenPointToRay(sl::Input::mousePosition(), sl::Input::screenSize(), origin, dir);
        const float along = glm::dot(dir, ct.forward());
        // `along` is how far the ray advances along the view direction per unit. At depth 10 and
        // along 0.8 the point lies 12.5 units down the ray; near zero the division would blow up.
        if (std::abs(along) > 1e-6f) {
            const glm::vec3 point = origin + dir * (depth / along);
            const glm::vec3 target = point + glm::vec3(0, 1, 0) * transform().position().y;
            // A target on the object's own position gives no direction to look in.
            if (glm::length(target - transform().position()) > 1e-5f) transform().lookAt(target);
        }
    }
    glm::vec3 dirIn(sl::Input::getAxisRaw(sl::Input::kHorizontal), 0.0f, sl::Input::getAxisRaw(sl::Input::kVertical));
    const float len = glm::length(dirIn);
    // Normalising makes (1, 1) into about (0.71, 0.71); the length test avoids dividing by zero at
    // rest.
    dirIn = len > 0.00001f ? dirIn / len : glm::vec3(0.0f);
    velocity = dirIn * moveSpeed;
}

void Controller::physicsStep() {
    if (sl::RigidBody* rb = rigidbody.get()) rb->movePosition(rb->position() + velocity * scene().time().fixedDeltaTime());
}

} // namespace game
