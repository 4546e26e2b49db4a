/*
 * Finds the name of the terrain layer that is strongest under a position. GetLayerName takes the
 * layer weights of the nearest alphamap cell from GetTextureMix and picks the largest. Faulty
 * terrain data does not stop the lookup: it is replaced or rescaled, and warnOnce logs it through
 * the shared mWarned list.
 */
#include "game/player/Terrainchecker.h"

#include "engine/terrain/Terrain.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace game {

namespace {
enum Fault { kBadData = 0, kCoarse = 1, kUnnormalised = 2 };
}

// One line per terrain and fault, since the same lookup may repeat at many positions.
void Terrainchecker::warnOnce(const sl::Terrain& t, int fault, const std::string& text) const {
    for (const Warned& w : mWarned)
        if (w.terrain.get() == &t && w.fault == fault) return;
    mWarned.push_back({sl::Handle<sl::Component>(const_cast<sl::Terrain*>(&t)), fault});
    sl::Log::write("footsteps: terrain " + t.object().path() + ": " + text);
}

std::vector<float> Terrainchecker::GetTextureMix(const glm::vec3& playerPos, const sl::Terrain& t) const {
    const glm::vec3 origin = t.transform().position();
    const glm::vec3 size = t.size;
    // The alphamap spans the terrain square; its resolution is the same both ways.
    const int w = t.alphamapResolution, h = t.alphamapResolution;
    if (!t.alphamapsValid()) {
        warnOnce(t, kBadData,
                 "the alphamap holds " + std::to_string(t.alphamaps.size()) + " weights for " + std::to_string(w) +
                     "x" + std::to_string(h) + " cells of " + std::to_string(t.alphamapLayers) +
                     " layers; it reads as unpainted");
        // Still one weight per layer, all zero, so GetLayerName falls back to the first layer.
        return std::vector<float>(std::size_t(std::max(0, t.alphamapLayers)), 0.0f);
    }
    // Height samples sit on cell corners, so 513 samples span 512 cells.
    if (t.heightResolution > 1 && w < t.heightResolution - 1)
        warnOnce(t, kCoarse,
                 "the alphamap (" + std::to_string(w) + " cells a side) is coarser than the height grid (" +
                     std::to_string(t.heightResolution) + " samples); the nearest cell is used");
    // Nearest cell, halves to the even neighbour; off the terrain the edge cell.
    const float fx = size.x != 0 ? (playerPos.x - origin.x) / size.x * float(w) : 0.0f;
    // On a 100 m side with 512 cells, 25 m from the origin gives 128.
    const float fz = size.z != 0 ? (playerPos.z - origin.z) / size.z * float(h) : 0.0f;
    const float lim = float(std::max(w, h)) + 1.0f;
    // Clamped before the cast, because converting a float outside the int range is undefined.
    const int x = std::isfinite(fx) ? int(std::nearbyint(std::clamp(fx, -1.0f, lim))) : 0;
    const int z = std::isfinite(fz) ? int(std::nearbyint(std::clamp(fz, -1.0f, lim))) : 0;
    std::vector<float> mix = t.alphamapWeights(x, z);
    float sum = 0;
    for (float& v : mix) {
        // One NaN or negative weight would otherwise spoil the sum and every scaled weight.
        if (!std::isfinite(v) || v < 0) v = 0;
        sum += v;
    }
    // Weights 2 and 6 become 0.25 and 0.75; an all-zero cell is left alone, which avoids dividing
    // by zero.
    if (sum > 0 && std::abs(sum - 1.0f) > 0.01f) {
        warnOnce(t, kUnnormalised, "layer weights that do not add up to one are scaled to do so");
        for (float& v : mix) v /= sum;
    }
    return mix;
}

std::string Terrainchecker::GetLayerName(const glm::vec3& playerPos, const sl::Terrain& t) const {
    const std::vector<float> mix = GetTextureMix(playerPos, t);
    int best = 0;
    float bestWeight = 0;
    // The strict comparison lets the lower layer win a tie.
    for (int i = 0; i < int(mix.size()); ++i)
        if (mix[i] > bestWeight) {
            bestWeight = mix[i];
            best = i;
        }
    // A terrain may have fewer names than layers; an unnamed layer gives an empty string.
    return best < int(t.layerNames.size()) ? t.layerNames[best] : std::string();
}

} // namespace game
