#pragma once

#include "engine/render/DrawDevice.h"
#include "engine/render/GlMesh.h"

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace sl {

class DrawDevice;
struct RenderingData;

// The sun's shadow map for one screen camera. fit() places an orthographic light frustum round
// the part of the camera's view within `distance` metres (a sphere round that slice, so its size
// does not change as the camera turns, and its centre snapped to a grid of 8 texels, so small
// camera moves keep it still). draw() culls the casters to that frustum and draws their depth
// with the depth-only program; when neither the frustum nor any drawn caster moved since the
// map was last drawn (no point of a caster by half a texel or more), the map is kept; casters
// moving under a still light box are redrawn every other frame.
class ShadowPass {
public:
    struct Caster {
        GlMesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec3 centre{0.0f}; // world bounding sphere
        float radius = 0.0f;
        bool closed = true;     // a closed mesh: only its back faces are drawn (less acne, fewer fragments)
    };

    void shutdown();

    // lightDir: the sun's direction of travel (normalised). distance: metres of view that get
    // shadows (> 0). mapSize: texels per side (64..4096).
    void fit(const RenderingData& d, const glm::vec3& lightDir, float distance, int mapSize);
    // Draws (or keeps) the map: the casters of one mesh and face culling in one instanced draw
    // (through dev's shadow instance buffer). False when the map cannot be made (shadows are
    // then off).
    bool draw(DrawDevice& dev, GLuint depthProgram, const std::vector<Caster>& casters);

    GLuint depthTexture() const { return mDepth; }
    const glm::mat4& lightViewProjection() const { return mViewProj; }
    float distance() const { return mDistance; }
    int mapSize() const { return mSize; }

    // With counting on, draw() measures the fragment shader invocations of each redraw
    // (GL pipeline statistics); lastFragments() is that count, 0 when the map was kept, -1
    // when unknown.
    void setCountFragments(bool on) { mCount = on; }
    long lastFragments() const { return mFragments; }
    bool redrawnLastTime() const { return mRedrawn; }
    int castersDrawn() const { return mCastersDrawn; }
    // The draw calls of the last redraw.
    int batchesDrawn() const { return mBatchesDrawn; }

private:
    bool makeMap(int size);
    // Whether a caster of the culled list moved by half a texel or more since the map was drawn.
    bool castersMoved(float texel) const;

    GLuint mFbo = 0, mDepth = 0, mQuery = 0;
    GLuint mProgram = 0; // the depth program whose uniform locations are below
    GLint mViewProjLoc = -1;
    int mSize = 0;
    int mWantedSize = 1024;
    float mDistance = 30.0f;
    glm::mat4 mViewProj{1.0f};
    glm::vec3 mLightDir{0, -1, 0};
    std::uint64_t mDrawnFrustum = 0;
    bool mRedrawnBefore = false; // the map was redrawn in the previous draw()
    bool mHasContents = false;
    bool mCount = false;
    bool mRedrawn = false;
    long mFragments = -1;
    int mCastersDrawn = 0;
    int mBatchesDrawn = 0;
    struct Batch {
        GlMesh* mesh;
        int cull; // 0 both sides, 1 clockwise outward faces, 2 counter-clockwise (mirrored)
        std::size_t first, count;
    };
    std::vector<Batch> mBatches;
    std::vector<int> mBatchOf; // per drawn caster
    std::vector<DrawDevice::Instance> mInstances;
    std::vector<const Caster*> mDrawList;
    std::vector<GLuint> mDrawnMeshes;     // the drawn casters' meshes and poses, in culled order
    std::vector<glm::mat4> mDrawnModels;
};

} // namespace sl
