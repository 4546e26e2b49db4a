#include "engine/render/ShadowPass.h"

#include "engine/render/RenderingData.h"
#include "engine/scene/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sl {

namespace {

// Metres behind the fitted sphere (towards the sun) that still cast into it.
constexpr float kCasterReach = 80.0f;

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) { bytes(&v, sizeof v); }
};

} // namespace

void ShadowPass::shutdown() {
    if (mFbo) glDeleteFramebuffers(1, &mFbo);
    if (mDepth) glDeleteTextures(1, &mDepth);
    if (mQuery) glDeleteQueries(1, &mQuery);
    mFbo = mDepth = mQuery = 0;
    mProgram = 0;
    mSize = 0;
    mHasContents = false;
}

void ShadowPass::fit(const RenderingData& d, const glm::vec3& lightDir, float distance, int mapSize) {
    mWantedSize = std::clamp(mapSize, 64, 4096);
    mDistance = std::isfinite(distance) && distance > 0.5f ? distance : 30.0f;
    mLightDir = glm::normalize(lightDir);
    // The slice [near, distance] of the view frustum and its enclosing sphere.
    const float tx = 1.0f / std::max(1e-4f, std::abs(d.projection[0][0]));
    const float ty = 1.0f / std::max(1e-4f, std::abs(d.projection[1][1]));
    const float k = tx * tx + ty * ty;
    const float n = 0.0f, f = mDistance;
    float zc = 0.5f * (f + n) * (1.0f + k), r = 0.0f;
    if (zc >= f) {
        zc = f;
        r = f * std::sqrt(k);
    } else {
        r = std::sqrt((f - zc) * (f - zc) + f * f * k);
    }
    r = std::ceil(r); // steady size
    glm::vec3 centre = d.cameraPosition + d.cameraForward * zc;

    // Light space with a fixed orientation; the centre snapped to whole steps of 8 texels.
    const glm::vec3 up = std::abs(mLightDir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 orient = glm::lookAtLH(glm::vec3(0.0f), mLightDir, up);
    const float step = 2.0f * r / float(mWantedSize) * 8.0f;
    glm::vec3 lc = glm::vec3(orient * glm::vec4(centre, 1.0f));
    lc.x = std::round(lc.x / step) * step;
    lc.y = std::round(lc.y / step) * step;
    lc.z = std::round(lc.z / step) * step;
    centre = glm::vec3(glm::inverse(orient) * glm::vec4(lc, 1.0f));
    const float half = r + step;
    const glm::mat4 view = glm::lookAtLH(centre - mLightDir * (half + kCasterReach), centre, up);
    const glm::mat4 proj = glm::orthoLH_NO(-half, half, -half, half, 0.0f, 2.0f * half + kCasterReach);
    mViewProj = proj * view;
}

bool ShadowPass::makeMap(int size) {
    if (mFbo && mSize == size) return true;
    shutdown();
    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glGenTextures(1, &mDepth);
    glBindTexture(GL_TEXTURE_2D, mDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared on lookup with bilinear weights: one tap filters four texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, mDepth, 0);
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::write("render: the shadow map could not be made; shadows are off");
        shutdown();
        return false;
    }
    mSize = size;
    return true;
}

bool ShadowPass::castersMoved(float texel) const {
    if (mDrawList.size() != mDrawnModels.size()) return true;
    for (std::size_t i = 0; i < mDrawList.size(); ++i) {
        const Caster& c = *mDrawList[i];
        if (c.mesh->vao != mDrawnMeshes[i]) return true;
        const glm::mat4& was = mDrawnModels[i];
        // Moves below half a texel (a standing character breathing) do not count: the
        // position to half a texel, the rotation and scale part by what it moves the mesh's
        // farthest point.
        float turned2 = 0.0f; // squared Frobenius norm of the change, a bound of its stretch
        for (int col = 0; col < 3; ++col) {
            const glm::vec3 d = glm::vec3(c.model[col]) - glm::vec3(was[col]);
            turned2 += glm::dot(d, d);
        }
        const float moved = glm::length(glm::vec3(c.model[3]) - glm::vec3(was[3])) + std::sqrt(turned2) * c.mesh->radius;
        if (moved >= 0.5f * texel) return true;
    }
    return false;
}

bool ShadowPass::draw(DrawDevice& dev, GLuint depthProgram, const std::vector<Caster>& casters) {
    mRedrawn = false;
    mFragments = -1;
    if (!makeMap(mWantedSize)) return false;
    // Cull to the light's box (in light view space the box is |x|,|y| <= half, 0 <= z <= far).
    const float half = 1.0f / mViewProj[0][0];
    const float far = 2.0f / mViewProj[2][2];
    mDrawList.clear();
    const float texel = 2.0f * half / float(mSize);
    Hash frustum;
    frustum.add(mViewProj);
    frustum.add(mSize);
    for (const Caster& c : casters) {
        if (!c.mesh || !c.mesh->count) continue;
        const glm::vec4 p = mViewProj * glm::vec4(c.centre, 1.0f); // x,y in -1..1, z in -1..1
        const float rx = c.radius / half, rz = 2.0f * c.radius / far;
        if (std::abs(p.x) > 1.0f + rx || std::abs(p.y) > 1.0f + rx || p.z > 1.0f + rz) continue;
        mDrawList.push_back(&c);
    }
    mCastersDrawn = int(mDrawList.size());
    const bool sameFrustum = mHasContents && frustum.h == mDrawnFrustum;
    // Kept when nothing moved. When only casters moved (the light's box is where it was) and
    // the map was drawn in the frame before, it is kept for this frame too: moving shadows are
    // then redrawn at half the frame rate, a lag nobody sees at 60 frames a second, which
    // halves the cost of the pass on software renderers, where each redraw costs a fixed
    // synchronisation of the rasteriser.
    if (sameFrustum && (!castersMoved(texel) || mRedrawnBefore)) {
        mRedrawnBefore = false;
        mFragments = 0;
        return true;
    }
    mRedrawnBefore = true;
    mDrawnFrustum = frustum.h;
    mDrawnMeshes.clear();
    mDrawnModels.clear();
    for (const Caster* c : mDrawList) {
        mDrawnMeshes.push_back(c->mesh->vao);
        mDrawnModels.push_back(c->model);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, mSize, mSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters above the box towards the sun are clamped onto its near face instead of clipped.
#ifndef __EMSCRIPTEN__
    // WebGL 2 has no depth clamp; depth.vert clamps its vertices to the depth range instead.
    glEnable(GL_DEPTH_CLAMP);
#endif
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.1f, 2.0f);
    glUseProgram(depthProgram);
    if (depthProgram != mProgram) {
        mProgram = depthProgram;
        mViewProjLoc = glGetUniformLocation(depthProgram, "uViewProj");
    }
    glUniformMatrix4fv(mViewProjLoc, 1, GL_FALSE, glm::value_ptr(mViewProj));
#ifndef __EMSCRIPTEN__
    if (mCount) {
        if (!mQuery) glGenQueries(1, &mQuery);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, mQuery);
    }
#endif
    // Nearest the sun first, so that the depth test rejects what lies below.
    std::stable_sort(mDrawList.begin(), mDrawList.end(), [&](const Caster* a, const Caster* b) {
        return glm::dot(a->centre, mLightDir) - a->radius < glm::dot(b->centre, mLightDir) - b->radius;
    });
    // One instanced draw per mesh and culling, in the order of each batch's first caster.
    // Outward faces wind clockwise on screen in this engine's left-handed view space; a
    // mirroring model matrix turns them round.
    mBatches.clear();
    mBatchOf.clear();
    for (const Caster* c : mDrawList) {
        const int cull = !c->closed ? 0 : glm::determinant(glm::mat3(c->model)) < 0.0f ? 2 : 1;
        int b = -1;
        for (std::size_t i = mBatches.size(); b < 0 && i-- > 0;)
            if (mBatches[i].mesh == c->mesh && mBatches[i].cull == cull) b = int(i);
        if (b < 0) {
            b = int(mBatches.size());
            mBatches.push_back({c->mesh, cull, 0, 0});
        }
        ++mBatches[std::size_t(b)].count;
        mBatchOf.push_back(b);
    }
    std::size_t at = 0;
    for (Batch& b : mBatches) {
        b.first = at;
        at += b.count;
        b.count = 0;
    }
    mInstances.resize(at);
    for (std::size_t i = 0; i < mDrawList.size(); ++i) {
        Batch& b = mBatches[std::size_t(mBatchOf[i])];
        DrawDevice::Instance& in = mInstances[b.first + b.count++];
        for (int col = 0; col < 4; ++col) in.model[col] = mDrawList[i]->model[col];
    }
    if (!mInstances.empty()) dev.uploadInstances(DrawDevice::ShadowInstances, mInstances);
    const int callsBefore = dev.stats.drawCalls;
    for (const Batch& b : mBatches) {
        if (b.cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(b.cull == 2 ? GL_CCW : GL_CW);
            glCullFace(GL_FRONT);
        }
        dev.drawInstanced(*b.mesh, DrawDevice::ShadowInstances, b.first, int(b.count));
    }
    mBatchesDrawn = dev.stats.drawCalls - callsBefore;
#ifndef __EMSCRIPTEN__
    if (mCount) {
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        GLuint64 n = 0;
        glGetQueryObjectui64v(mQuery, GL_QUERY_RESULT, &n);
        mFragments = long(n);
    }
#else
    // WebGL 2 has no pipeline statistics: the count is unknown there.
    if (mCount) mFragments = -1;
#endif
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
#ifndef __EMSCRIPTEN__
    glDisable(GL_DEPTH_CLAMP);
#endif
    glDepthFunc(GL_LEQUAL);
    mHasContents = true;
    mRedrawn = true;
    return true;
}

} // namespace sl
