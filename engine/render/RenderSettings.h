#pragma once

#include <glm/glm.hpp>

namespace sl {

// Process-wide look settings: graphics quality, fog and sky. Read by the renderer every frame.
class RenderSettings {
public:
    // 0 low (no shadows, no post effects, 0.6 resolution scale), 1 medium (post effects, small
    // shadow map, 0.85), 2 high (full shadow map, full resolution). Out-of-range values are clamped.
    static int quality() { return sQuality; }
    static void setQuality(int level);
    // Fraction of the window's pixels the 3D scene is drawn at for the current quality.
    static float resolutionScale();
    static bool shadowsEnabled() { return sQuality >= 1; }
    // Shadow map texels per side and metres of view that get shadows, for the current quality.
    static int shadowMapSize() { return sQuality >= 2 ? 1024 : 512; }
    static float shadowDistance() { return sQuality >= 2 ? 30.0f : 22.0f; }
    static bool postEffectsEnabled() { return sQuality >= 1; }

    // The least light a lit face gets (a factor on its colour), so shaded sides stay legible.
    static inline float brightnessFloor = 0.5f;
    // Defaults for levels without a Sky.
    static inline bool fog = true;
    static inline glm::vec3 fogColor{0.72f, 0.8f, 0.88f};
    static inline float fogDensity = 0.006f;   // per metre, exponential squared
    static inline glm::vec3 skyTop{0.32f, 0.52f, 0.85f};
    static inline glm::vec3 skyHorizon{0.75f, 0.84f, 0.92f};
    static inline glm::vec3 groundColor{0.35f, 0.33f, 0.3f};

private:
    static inline int sQuality = 1;
};

} // namespace sl
