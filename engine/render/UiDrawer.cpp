/*
 * Turns the scene's UI draw list into triangles and draws them straight onto the window. Each item
 * picks its texture and mode, which flushes the pending batch if either changes, and then appends
 * its vertices to the shared batch. Items are drawn in list order without a depth test, so later
 * ones cover earlier ones. Along the way it records how large each render texture is shown.
 * Drawing does nothing until init has built the program.
 */
#include "engine/render/UiDrawer.h"

#include "engine/render/DrawDevice.h"
#include "engine/render/GlProgram.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sl {

bool UiDrawer::init() {
    mProgram = GlProgram::build("ui.vert", "ui.frag");
    if (!mProgram) return false;
    mViewProj = glGetUniformLocation(mProgram, "uViewProj");
    mTex = glGetUniformLocation(mProgram, "uTex");
    mText = glGetUniformLocation(mProgram, "uText");
    return true;
}

void UiDrawer::shutdown() {
    mStream.release();
    if (mProgram) glDeleteProgram(mProgram);
    // Zero makes a later draw return early and a second shutdown skip the delete.
    mProgram = 0;
}

void UiDrawer::draw(DrawDevice& dev, Scene* scene, int w, int h) {
    // Cleared ahead of the early returns, so sizes from an earlier frame do not linger when
    // nothing is drawn.
    dev.renderTexturesShown.clear();
    if (!scene || !mProgram) return;
    UISystem* ui = scene->findSystem<UISystem>();
    if (!ui) return;
    const std::vector<UiDrawItem>& items = ui->buildDrawList();
    if (items.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mProgram);
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    const glm::mat4 ortho = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glUniformMatrix4fv(mViewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(mTex, 0);
    glActiveTexture(GL_TEXTURE0);
    // Consecutive items of one texture and mode go in one draw.
    MeshData batch;
    GLuint batchTex = 0;
    int batchMode = DrawDevice::Unlit;
    auto flush = [&] {
        // An empty batch costs nothing, so changing texture before anything was added is free.
        if (batch.indices.empty()) return;
        mStream.upload(batch, true);
        glUniform1i(mText, batchMode == DrawDevice::Text ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, batchTex ? batchTex : dev.whiteTex);
        glBindVertexArray(mStream.vao);
        glDrawElements(GL_TRIANGLES, mStream.count, GL_UNSIGNED_INT, nullptr);
        ++dev.stats.drawCalls;
        dev.stats.triangles += mStream.count / 3;
        batch.vertices.clear();
        batch.indices.clear();
    };
    // Has to be called before an item's vertices are added, or they would be drawn with the
    // previous item's texture.
    auto use = [&](GLuint tex, int mode) {
        if (tex != batchTex || mode != batchMode) flush();
        batchTex = tex;
        batchMode = mode;
    };
    auto rect = [&](glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, glm::vec4 col) {
        // Taken before the corners are added, since the indices count from the first of them.
        const auto base = std::uint32_t(batch.vertices.size());
        batch.vertices.push_back({{a.x, a.y, 0}, {0, 0, 1}, {uva.x, uva.y}, col});
        batch.vertices.push_back({{b.x, a.y, 0}, {0, 0, 1}, {uvb.x, uva.y}, col});
        batch.vertices.push_back({{b.x, b.y, 0}, {0, 0, 1}, {uvb.x, uvb.y}, col});
        batch.vertices.push_back({{a.x, b.y, 0}, {0, 0, 1}, {uva.x, uvb.y}, col});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + i);
    };
    // Turns the last four vertices (one rect) about a screen point.
    auto turnLast = [&](float deg, glm::vec2 pivot) {
        // Must directly follow a rect, as it changes whatever four vertices are last. Positive
        // angles turn counter-clockwise: at 90 degrees an offset of (1, 0) becomes (0, 1).
        const float a = glm::radians(deg), c = std::cos(a), sn = std::sin(a);
        for (std::size_t i = batch.vertices.size() - 4; i < batch.vertices.size(); ++i) {
            glm::vec3& p = batch.vertices[i].position;
            const glm::vec2 d(p.x - pivot.x, p.y - pivot.y);
            p.x = pivot.x + d.x * c - d.y * sn;
            p.y = pivot.y + d.x * sn + d.y * c;
        }
    };
    for (const UiDrawItem& it : items) {
        const glm::vec4 r = it.rect;
        // The negated comparison also rejects NaN sizes, which `r.z <= 0` would let through.
        if (!(r.z > 0 && r.w > 0) || !std::isfinite(r.x + r.y + r.z + r.w) || it.color.w <= 0.0f) continue;
        if (it.kind == UiDrawItem::Kind::Image) {
            const GLuint tex = dev.textureFor(it.sprite);
            if (tex && dev.renderTextures.count(it.sprite)) {
                glm::vec2& shown = dev.renderTexturesShown[it.sprite];
                // Keeps the largest width and height separately: shown at 100 x 50 and 60 x 80, a
                // texture is recorded as 100 x 80. This happens before the fill test, so an image
                // with zero fill counts too.
                shown = glm::max(shown, glm::vec2(r.z, r.w));
            }
            use(tex, DrawDevice::Unlit);
            // A fill that is not finite counts as full.
            const float fill = std::clamp(std::isfinite(it.fillAmount) ? it.fillAmount : 1.0f, 0.0f, 1.0f);
            if (fill <= 0) continue;
            const glm::vec2 p0(r.x, r.y), p1(r.x + r.z, r.y + r.w);
            // Render textures are stored bottom row first like the screen; generated ones too.
            if (it.fillMethod <= 1 || fill >= 1.0f) {
                // Position and texture coordinates are cut by the same share, so a partial fill
                // crops the picture and does not squash it. With x = 100, width 200, fill 0.25 and
                // origin 1, the quad starts at 250 and u at 0.75. A full radial fill comes here as
                // well, needing no fan.
                glm::vec2 a = p0, b = p1, uva(0, 0), uvb(1, 1);
                if (fill < 1.0f) {
                    const int axis = it.fillMethod == 1 ? 1 : 0;
                    if (it.fillOrigin == 1) {
                        a[axis] = p1[axis] - (p1[axis] - p0[axis]) * fill;
                        uva[axis] = 1.0f - fill;
                    } else {
                        b[axis] = p0[axis] + (p1[axis] - p0[axis]) * fill;
                        uvb[axis] = fill;
                    }
                }
                rect(a, b, uva, uvb, it.color);
                if (it.angle != 0.0f && std::isfinite(it.angle)) turnLast(it.angle, it.pivot);
            } else {
                // Radial: a fan round the centre from the origin side, clockwise by default.
                const float sweep = fill * (it.fillMethod == 2 ? 90.0f : it.fillMethod == 3 ? 180.0f : 360.0f);
                const float startDeg[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
                const float start = startDeg[std::clamp(it.fillOrigin, 0, 3)];
                // About one step per 6 degrees: a full circle takes 60, a quarter 15, and a tiny
                // sweep still gets 2.
                const int steps = std::max(2, int(sweep / 6.0f));
                const glm::vec2 c = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
                const auto centre = std::uint32_t(batch.vertices.size());
                batch.vertices.push_back({{c.x, c.y, 0}, {0, 0, 1}, {0.5f, 0.5f}, it.color});
                for (int s = 0; s <= steps; ++s) {
                    // Angles grow counter-clockwise, so clockwise subtracts: from the bottom, a 90
                    // degree sweep runs from 270 to 180, the left side.
                    const float deg = start + (it.fillClockwise ? -1.0f : 1.0f) * sweep * float(s) / float(steps);
                    const float a = glm::radians(deg);
                    // Project the direction onto the rect's border (square fill like an image).
                    glm::vec2 dir(std::cos(a), std::sin(a));
                    // Dividing by the larger part puts the point on the border of a square: 30
                    // degrees gives (0.866, 0.5), which becomes (1, 0.577). The larger part is at
                    // least 0.707, so it is never zero.
                    const float m = std::max(std::abs(dir.x), std::abs(dir.y));
                    dir /= m;
                    const glm::vec2 p = c + dir * half;
                    batch.vertices.push_back({{p.x, p.y, 0}, {0, 0, 1}, {0.5f + dir.x * 0.5f, 0.5f + dir.y * 0.5f}, it.color});
                    // The first border point has no partner yet. From then on, point s sits at
                    // centre + s + 1 because the centre takes the first slot.
                    if (s > 0)
                        for (std::uint32_t i : {centre, centre + std::uint32_t(s), centre + std::uint32_t(s) + 1})
                            batch.indices.push_back(i);
                }
            }
        } else if (dev.font.loaded() && !it.text.empty()) {
            use(dev.fontTex, DrawDevice::Text);
            float size = it.fontSize > 0 ? it.fontSize : 24.0f;
            std::istringstream lines(it.text);
            std::string line;
            std::vector<std::string> all;
            while (std::getline(lines, line)) all.push_back(line);
            if (it.shrinkToFit && r.z > 0) {
                float widest = 0;
                for (const std::string& l : all) widest = std::max(widest, dev.font.measure(l) * size / dev.font.pixelHeight());
                // Only the width is fitted: a widest line of 400 in a rect of 200 halves the size,
                // and the line height shrinks with it.
                if (widest > r.z) size *= r.z / widest;
            }
            const float scale = size / dev.font.pixelHeight();
            const float lineH = size * 1.15f;
            const float blockH = lineH * float(all.size());
            // Centres the block of lines on the rect and puts the first baseline 0.8 of the size
            // below the block's top. With y = 0, height 100, size 20 and two lines, the baselines
            // are 57 and 34.
            float baseline = r.y + r.w * 0.5f + blockH * 0.5f - size * 0.8f;
            for (const std::string& l : all) {
                const float width = dev.font.measure(l) * scale;
                // Values other than 0 and 2 centre the line.
                float x = it.alignment == 0 ? r.x : it.alignment == 2 ? r.x + r.z - width : r.x + (r.z - width) * 0.5f;
                float pen = 0;
                for (char c : l) {
                    Font::GlyphQuad q;
                    if (!dev.font.glyph(c, pen, q)) continue;
                    // Glyph quads have y downwards, so it is subtracted, and p1.y with uv1.y gives
                    // the lower edge. At scale 0.5 and baseline 57, p0.y = -20 and p1.y = 4 span
                    // 55 to 67.
                    rect({x + q.p0.x * scale, baseline - q.p1.y * scale}, {x + q.p1.x * scale, baseline - q.p0.y * scale},
                         {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv0.y}, it.color);
                }
                baseline -= lineH;
            }
        }
    }
    // Draws the last batch, which no later change of texture would flush.
    flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace sl
