#pragma once

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

namespace sl {

class DrawDevice;
class MeshRenderer;
struct RenderingData;

// Draws the meshes whose material is "water" (MeshRenderer::shader) with their own program:
// ripples, sky reflection and sun glint, and foam where the material's texture (a screen-space
// mask such as a render pass's global texture) is drawn. Runs inside the transparent step, with
// blending on and depth writes off; leaves its program bound (the caller restores its own).
class WaterSurfaceDrawer {
public:
    // The camera's light, sky and fog.
    struct Look {
        glm::vec3 lightDir{0, -1, 0}; // the sun's direction of travel
        glm::vec3 lightColor{1.0f};
        float ambient = 0.35f;
        glm::vec3 sky{0.75f, 0.84f, 0.92f}; // reflected at grazing angles
        bool fog = false;
        glm::vec3 fogColor{0.72f, 0.8f, 0.88f};
        float fogK = 0;                       // density squared times log2(e), per square metre
        glm::vec2 fogRange{1e30f, 2e30f};     // squared distances: fog starts closing in, complete
    };

    // Builds the program; false with a log line.
    bool init();
    void shutdown();
    // False (nothing drawn) without the program or the mesh.
    bool draw(DrawDevice& dev, const RenderingData& d, const MeshRenderer& r, const Look& look);

private:
    GLuint mProgram = 0;
    GLint mModel = -1, mViewProj = -1, mColor = -1, mMask = -1, mHasMask = -1, mScreen = -1, mTime = -1,
          mLightDir = -1, mLightColor = -1, mAmbient = -1, mCamPos = -1, mSky = -1, mFog = -1, mFogColor = -1,
          mFogK = -1, mFogRange = -1;
};

} // namespace sl
