/*
 * Draws one water mesh per call with its own GL program. init() has to succeed first, because it
 * builds the program and stores the uniform locations that draw() fills from three sources: the
 * renderer (model matrix, colour, mask), the frame's rendering data (camera, target size, time)
 * and the Look passed in (light, sky, fog). All three methods issue GL calls, so the context that
 * owns the program must be current.
 */
#include "engine/render/WaterSurfaceDrawer.h"

#include "engine/render/DrawDevice.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderingData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

bool WaterSurfaceDrawer::init() {
    mProgram = GlProgram::build("water.vert", "water.frag");
    if (!mProgram) return false;
    // A name the linked program does not use gives -1, which glUniform calls silently ignore, so a
    // missing uniform does not make init() fail.
    auto loc = [&](const char* n) { return glGetUniformLocation(mProgram, n); };
    mModel = loc("uModel");
    mViewProj = loc("uViewProj");
    mColor = loc("uColor");
    mMask = loc("uMask");
    mHasMask = loc("uHasMask");
    mScreen = loc("uScreen");
    mTime = loc("uTime");
    mLightDir = loc("uLightDir");
    mLightColor = loc("uLightColor");
    mAmbient = loc("uAmbient");
    mCamPos = loc("uCamPos");
    mSky = loc("uSkyColor");
    mFog = loc("uFog");
    mFogColor = loc("uFogColor");
    mFogK = loc("uFogK");
    mFogRange = loc("uFogRange");
    return true;
}

// Zeroing the handle makes a second call do nothing and lets draw() return false until init() runs
// again.
void WaterSurfaceDrawer::shutdown() {
    if (mProgram) glDeleteProgram(mProgram);
    mProgram = 0;
}

bool WaterSurfaceDrawer::draw(DrawDevice& dev, const RenderingData& d, const MeshRenderer& r, const Look& look) {
    GlMesh* m = dev.mesh(r.mesh);
    if (!mProgram || !m || !m->count) return false;
    glUseProgram(mProgram);
    const glm::mat4 model = r.transform().localToWorldMatrix();
    glUniformMatrix4fv(mModel, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(mViewProj, 1, GL_FALSE, glm::value_ptr(d.viewProjection));
    glUniform4fv(mColor, 1, glm::value_ptr(r.color.rgba));
    const GLuint mask = dev.textureFor(r.texture);
    glUniform1i(mMask, 0);
    // Without a mask the flag is 0 and unit 0 gets the white texture, so the sampler still has a
    // texture bound.
    glUniform1i(mHasMask, mask ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mask ? mask : dev.whiteTex);
    // Each side is at least 1: a 0 x 0 target is sent as 1 x 1.
    glUniform2f(mScreen, float(std::max(1, d.width)), float(std::max(1, d.height)));
    // Wrapped so that float precision holds up in long sessions.
    glUniform1f(mTime, std::fmod(d.scene->time().unscaledTime(), 3600.0f));
    glUniform3fv(mLightDir, 1, glm::value_ptr(look.lightDir));
    glUniform3fv(mLightColor, 1, glm::value_ptr(look.lightColor));
    glUniform1f(mAmbient, look.ambient);
    glUniform3fv(mCamPos, 1, glm::value_ptr(d.cameraPosition));
    glUniform3fv(mSky, 1, glm::value_ptr(look.sky));
    glUniform1i(mFog, look.fog ? 1 : 0);
    glUniform3fv(mFogColor, 1, glm::value_ptr(look.fogColor));
    glUniform1f(mFogK, look.fogK);
    glUniform2fv(mFogRange, 1, glm::value_ptr(look.fogRange));
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
    ++dev.stats.drawCalls;
    // Three indices make a triangle, so a count of 6 adds 2.
    dev.stats.triangles += m->count / 3;
    return true;
}

} // namespace sl
