/*
 * Checks a terrain's height and weight arrays against their resolutions and answers queries about
 * them at world positions. The fields are public and can change at any time, so nothing about
 * their validity is cached: sampleHeight() and alphamapWeights() run the matching check on each
 * call before they index an array. For the height query that check walks the whole height array,
 * so its cost grows with the resolution and not only with the number of queries.
 */
#include "engine/terrain/Terrain.h"

#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

void Terrain::describe(Describer& d) {
    d.field("size", size, {0, 100000, "m"});
    d.field("heightResolution", heightResolution, {2, 4097});
    d.field("heights", heights, {0, 1});
    d.field("alphamapResolution", alphamapResolution, {1, 4096});
    d.field("alphamapLayers", alphamapLayers, {0, 16});
    d.field("alphamaps", alphamaps, {0, 1});
    d.field("layerNames", layerNames);
    d.field("layerColors", layerColors, {0, 1});
}

void Terrain::awake() { scene().system<EnabledSet<Terrain>>(); }
void Terrain::onEnable() { scene().system<EnabledSet<Terrain>>().add(*this, mSetSlot); }
void Terrain::onDisable() {
    // The set is looked up with findSystem() and may be null, in which case there is nothing to
    // leave.
    if (auto* set = scene().findSystem<EnabledSet<Terrain>>()) set->remove(mSetSlot);
}

bool Terrain::heightsValid() const {
    if (heightResolution < 2 || heightResolution > 8193) return false;
    if (heights.size() != std::size_t(heightResolution) * std::size_t(heightResolution)) return false;
    // Written as !(x > 0) so that NaN fails as well as zero and negatives. size.y only has to be
    // finite, since nothing divides by it.
    if (!(size.x > 0) || !(size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z))
        return false;
    return std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

bool Terrain::alphamapsValid() const {
    if (alphamapResolution < 1 || alphamapLayers < 1 || alphamapResolution > 8192) return false;
    // The factors are widened before multiplying because alphamapLayers has no upper limit here
    // and an int product could overflow.
    return alphamaps.size() ==
           std::size_t(alphamapResolution) * std::size_t(alphamapResolution) * std::size_t(alphamapLayers);
}

float Terrain::sampleHeight(const glm::vec3& worldPos) const {
    if (!heightsValid()) return 0;
    const glm::vec3 o = transform().position();
    const float u = (worldPos.x - o.x) / size.x, v = (worldPos.z - o.z) / size.z;
    // The negated form also turns away NaN, which would otherwise reach the int conversions below.
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return 0;
    const int n = heightResolution;
    const float fx = u * float(n - 1), fz = v * float(n - 1);
    // The far edge belongs to the last cell, so that x0 + 1 stays inside the row. With n = 3 and u
    // = 1, fx is 2, x0 is held at 1 and tx becomes 1, which gives exactly sample 2.
    const int x0 = std::min(int(fx), n - 2), z0 = std::min(int(fz), n - 2);
    const float tx = fx - float(x0), tz = fz - float(z0);
    auto h = [&](int x, int z) { return std::clamp(heights[std::size_t(z) * n + x], 0.0f, 1.0f); };
    const float a = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * tx;
    const float b = h(x0, z0 + 1) + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * tx;
    return (a + (b - a) * tz) * size.y;
}

std::vector<float> Terrain::alphamapWeights(int x, int z) const {
    std::vector<float> w;
    if (!alphamapsValid()) return w;
    x = std::clamp(x, 0, alphamapResolution - 1);
    z = std::clamp(z, 0, alphamapResolution - 1);
    // With resolution 4 and 3 layers, cell (1, 2) starts at (2 * 4 + 1) * 3 = 27 and its weights
    // are entries 27 to 29.
    const std::size_t base = (std::size_t(z) * alphamapResolution + x) * alphamapLayers;
    w.assign(alphamaps.begin() + long(base), alphamaps.begin() + long(base + alphamapLayers));
    return w;
}

std::vector<float> Terrain::alphamapWeightsAt(const glm::vec3& worldPos) const {
    const glm::vec3 o = transform().position();
    const float fx = (worldPos.x - o.x) / size.x * float(alphamapResolution);
    const float fz = (worldPos.z - o.z) / size.z * float(alphamapResolution);
    // size has not been checked on this path; a zero side gives infinity or NaN here and ends as
    // an empty result.
    if (!std::isfinite(fx) || !std::isfinite(fz)) return {};
    const float lim = float(alphamapResolution) + 1.0f;
    // Clamped while still float, because converting an out-of-range float to int is undefined. The
    // limits lie just outside the map and alphamapWeights() brings them back to the edge cells.
    return alphamapWeights(int(std::nearbyint(std::clamp(fx, -1.0f, lim))), int(std::nearbyint(std::clamp(fz, -1.0f, lim))));
}

} // namespace sl
