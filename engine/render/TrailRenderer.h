#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace sl {

// A ribbon behind a moving object (bullet tracers). The object's world positions are recorded
// after the cameras move each frame; points older than `time` seconds (scaled) fall away.
class TrailRenderer : public Component {
    SL_COMPONENT(TrailRenderer)
public:
    struct Point {
        glm::vec3 position;
        float time; // the clock's time() when recorded
    };

    float time = 0.15f;            // seconds a point lives, > 0
    float startWidth = 0.05f;      // metres at the head
    float endWidth = 0.0f;         // metres at the tail
    Color startColor{{1.0f, 0.9f, 0.5f, 1.0f}};
    Color endColor{{1.0f, 0.6f, 0.2f, 0.0f}};
    float minVertexDistance = 0.05f; // metres between recorded points
    bool emitting = true;

    void describe(Describer& d) override;
    void clear() { mPoints.clear(); }
    const std::vector<Point>& points() const { return mPoints; }

    // Engine use: records the current position at game time `now` and drops old points.
    void sample(float now);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderSystem;
    int mListSlot = -1; // in the render system's list while enabled and active
    std::vector<Point> mPoints;
};

} // namespace sl
