/*
 * Logs a scene's average frame costs at intervals. start() turns profiling on, update() waits
 * until enough frames have been profiled, then logs line() and resets the costs so that the next
 * report starts afresh, and onDisable() turns profiling off.
 */
#include "engine/scene/FrameCostReport.h"

#include "engine/scene/Log.h"

#include <algorithm>
#include <cstdio>

namespace sl {

void FrameCostReport::describe(Describer& d) { d.field("frames", frames, {1, 1000000}); }

void FrameCostReport::start() { scene().setProfiling(true); }

void FrameCostReport::onDisable() {
    if (scene().profiling()) scene().setProfiling(false);
}

std::string FrameCostReport::line() const {
    scene().costs(mCosts);
    double total = 0;
    for (const Scene::Cost& c : mCosts) total += c.ms;
    std::sort(mCosts.begin(), mCosts.end(), [](const Scene::Cost& a, const Scene::Cost& b) { return a.ms > b.ms; });
    char buf[64];
    std::snprintf(buf, sizeof buf, "frame cost: %.3f ms over %ld frames (", total, scene().profiledFrames());
    std::string s = buf;
    bool first = true;
    for (const Scene::Cost& c : mCosts) {
        // Anything smaller would print as 0.000; it is left out of the list but still counted in
        // the total.
        if (c.ms < 0.0005) continue;
        std::snprintf(buf, sizeof buf, "%s%s %.3f", first ? "" : ", ", c.name.c_str(), c.ms);
        s += buf;
        first = false;
    }
    return s + ")";
}

void FrameCostReport::update() {
    // Code can set the public field without the described range being applied.
    if (frames < 1) frames = 1;
    // The frame in progress is counted once it ends: report after `frames` whole frames.
    if (scene().profiledFrames() < frames) return;
    Log::write(line());
    scene().resetCosts();
}

} // namespace sl
