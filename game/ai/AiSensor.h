#pragma once

#include "engine/scene/Behaviour.h"

#include <array>
#include <span>
#include <vector>

namespace sl {
class Collider;
}

namespace game {

// A wedge-shaped sensor: a fixed number of times per second it lists the objects inside its
// wedge (radius `distance`, +-`angle` around its forward direction, from its pivot up to
// `height` above it) with a clear line of sight at the wedge's mid-height.
class AiSensor : public sl::Behaviour {
    SL_COMPONENT(AiSensor)
public:
    static constexpr int kMaxColliders = 50;

    float distance = 10;     // metres, radius of the scan sphere
    float angle = 10;        // degrees each side of forward, measured horizontally
    float height = 10;       // metres above the sensor's pivot
    sl::Color meshColor{{0, 1, 1, 1}};
    int scanFrequency = 30;  // scans per second
    sl::LayerMask occlussionLayers;
    sl::LayerMask layers;
    std::vector<sl::Handle<sl::SceneObject>> objects;
    std::array<sl::Collider*, kMaxColliders> colliders{}; // valid during the scan only
    int count = 0;
    float scanInterval = 0;
    float scanTimer = 0;

    void describe(sl::Describer& d) override;

    void Scan();
    bool IsInsight(const sl::SceneObject& obj) const;
    // The objects in sight after the last scan, destroyed ones removed first.
    const std::vector<sl::Handle<sl::SceneObject>>& Objects();
    // Copies the objects in sight on one layer into `buffer`, up to its length; returns how many.
    // Entries at and beyond the count keep their contents.
    int Filter(std::span<sl::Handle<sl::SceneObject>> buffer, const std::string& layerName);
    // The same for a layer number, for callers that filter every frame (-1 matches nothing).
    int Filter(std::span<sl::Handle<sl::SceneObject>> buffer, int layer);
    // Number of scans so far (for tests and the inspector).
    int scans = 0;

protected:
    void start() override;
    void update() override;

private:
    // The sensor's pose, taken once per scan.
    struct View {
        glm::vec3 origin{0.0f};
        glm::vec3 forward{0.0f}; // unit, or zero
        float cosAngle = 1;
    };
    View view() const;
    bool insight(const View& v, const sl::SceneObject& obj) const;
};

} // namespace game
