#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace sl {

// Turns on its scene's frame profiling when it starts and, every `frames` frames, writes one
// log line with the average cost of a frame and its split by part and system, largest first:
//   "frame cost: 1.234 ms over 600 frames (PhysicsWorld 0.410, update hooks 0.300, ...)"
// For stress levels and benchmarks; a level without one is never profiled.
class FrameCostReport : public Behaviour {
    SL_COMPONENT(FrameCostReport)
public:
    int frames = 600; // frames per report, >= 1

    void describe(Describer& d) override;
    // The report line for the frames so far (also what update() logs).
    std::string line() const;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    mutable std::vector<Scene::Cost> mCosts;
};

} // namespace sl
