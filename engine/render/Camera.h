#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace sl {

// A rendering camera. Its object's transform is the eye: it looks along +z (forward) with +x
// to the right of the image. The virtual-camera brain moves the main camera every frame.
class Camera : public Component {
    SL_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, degrees, 1..179
    float nearClip = 0.1f;     // metres
    float farClip = 1000.0f;   // metres
    LayerMask cullingMask = LayerMask::all();
    float depth = 0;           // cameras draw in rising depth order
    // Normalised viewport rectangle on the screen or target (x, y, width, height).
    glm::vec4 viewport{0, 0, 1, 1};
    // Name of a render texture to draw into instead of the screen ("" = screen).
    std::string targetTexture;
    Color clearColor{{0.55f, 0.7f, 0.9f, 1.0f}};

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    // The enabled camera on an active object of `scene` tagged "MainCamera" (the first one made),
    // or nullptr.
    static Camera* main(const Scene& scene);
    // Pixels from world; z is the distance along forward (negative behind the camera).
    glm::vec3 worldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    // A ray (origin, direction) through a screen pixel; origin bottom left.
    void screenPointToRay(glm::vec2 pixel, glm::vec2 screenSize, glm::vec3& origin, glm::vec3& direction) const;

protected:
    // Listed, in the order they were enabled, in the scene's EnabledSet<Camera, true>.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
