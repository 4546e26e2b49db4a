#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace sl {

// Height and texture data of a terrain patch. The patch starts at the object's position and
// spans size.x metres along +x and size.z along +z; size.y is the height of a sample of 1.
// Rotation and scale of the object are ignored. A TerrainCollider on the object collides with it.
class Terrain : public Component {
    SL_COMPONENT(Terrain)
public:
    glm::vec3 size{100.0f, 10.0f, 100.0f};
    // Samples per side (at least 2); heights holds heightResolution^2 values in 0..1,
    // row-major: heights[z * heightResolution + x].
    int heightResolution = 2;
    std::vector<float> heights;
    // Texture weights: alphamapResolution^2 cells of alphamapLayers weights each,
    // alphamaps[(z * alphamapResolution + x) * alphamapLayers + layer].
    int alphamapResolution = 1;
    int alphamapLayers = 0;
    std::vector<float> alphamaps;
    std::vector<std::string> layerNames;
    std::vector<glm::vec3> layerColors; // RGB 0..1, for drawing

    void describe(Describer& d) override;

    // Whether the arrays match the resolutions (and hold only finite numbers).
    bool heightsValid() const;
    bool alphamapsValid() const;
    // Surface height at a world x/z, bilinear between samples, metres relative to the object's
    // y (0 outside the patch or with invalid data).
    float sampleHeight(const glm::vec3& worldPos) const;
    // Weights of every layer in cell (x, z), clamped into the alphamap; empty with invalid data.
    std::vector<float> alphamapWeights(int x, int z) const;
    // The same for the cell nearest to a world position.
    std::vector<float> alphamapWeightsAt(const glm::vec3& worldPos) const;
    // Call after editing heights at run time, so that the collider rebuilds.
    void markChanged() { ++mVersion; }
    int version() const { return mVersion; }

protected:
    // Listed in the scene's EnabledSet<Terrain> while enabled and active (the renderer reads it).
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mVersion = 0;
    int mSetSlot = -1;
};

} // namespace sl
