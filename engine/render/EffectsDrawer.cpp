/*
 * Builds particles, trails, text and debug lines as world-space triangles on the CPU and sends
 * each batch through DrawDevice::drawStream. drawEffects works in a fixed order: alpha particles,
 * additive particles, trails, then text, with one draw call for each group that has geometry.
 * Trails and text rely on the normal alpha blending that is set again after the particles. Debug
 * lines are queued by addLine and stay queued after drawing until clearLines, so the same lines
 * can be drawn for more than one camera.
 */
#include "engine/render/EffectsDrawer.h"

#include "engine/render/Camera.h"
#include "engine/render/DrawDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderingData.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace sl {

void EffectsDrawer::addLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    // Lines past the limit are dropped silently. Both vectors grow together, so index i names the
    // same line in each.
    if (mLineEnds.size() >= 100000) return;
    mLineEnds.emplace_back(from, to);
    mLineColors.push_back(color);
}

void EffectsDrawer::clearLines() {
    mLineEnds.clear();
    mLineColors.clear();
}

void EffectsDrawer::drawEffects(DrawDevice& dev, const RenderingData& d) {
    if (!d.scene) return;
    // The inverse view matrix turns camera axes into world axes, so its first two columns are the
    // camera's right and up.
    const glm::mat3 camRot = glm::mat3(glm::inverse(d.view));
    const glm::vec3 camRight = camRot[0], camUp = camRot[1];
    // Without a camera every layer is drawn, and the field of view below falls back to 60 degrees.
    const LayerMask mask = d.camera ? d.camera->cullingMask : LayerMask::all();
    MeshData md;
    // Appends a quad with centre c and half-extent vectors r and up. uv0 lands on the upper left
    // corner and uv1 on the lower right, which matches the y-down glyph quads of Font. The index
    // base is taken before the vertices are pushed, so many quads can share one mesh.
    auto quadAt = [&](MeshData& m, glm::vec3 c, glm::vec3 r, glm::vec3 up, glm::vec4 col, glm::vec2 uv0, glm::vec2 uv1) {
        const auto b = std::uint32_t(m.vertices.size());
        m.vertices.push_back({c - r - up, {0, 0, -1}, {uv0.x, uv1.y}, col});
        m.vertices.push_back({c + r - up, {0, 0, -1}, {uv1.x, uv1.y}, col});
        m.vertices.push_back({c + r + up, {0, 0, -1}, {uv1.x, uv0.y}, col});
        m.vertices.push_back({c - r + up, {0, 0, -1}, {uv0.x, uv0.y}, col});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(b + i);
    };
    GLuint circle = dev.textureFor("circle");
    const float tanHalfFov = std::tan(glm::radians(d.camera ? d.camera->fieldOfView : 60.0f) * 0.5f);
    const RenderSystem* rs = d.scene->findSystem<RenderSystem>();
    // The lists are members to reuse their storage. Pointers left from the previous call are
    // cleared before they are read.
    std::vector<ParticleSystem*>& systems = mSystems;
    std::vector<TrailRenderer*>& trails = mTrails;
    systems.clear();
    trails.clear();
    if (rs) {
        for (std::size_t i = 0; i < rs->particleSystemCount(); ++i) systems.push_back(rs->particleSystem(i));
        for (std::size_t i = 0; i < rs->trailCount(); ++i) trails.push_back(rs->trail(i));
    }
    // The blend function cannot change within a draw call, so each blending kind gets its own
    // batch.
    for (bool additive : {false, true}) {
        md.vertices.clear();
        md.indices.clear();
        for (ParticleSystem* p : systems) {
            if (!p->isActiveAndEnabled() || p->additive != additive || !mask.contains(p->object().layer())) continue;
            for (const ParticleSystem::Particle& q : p->particles()) {
                // The fraction of life used up: an age of 1 with a lifetime of 4 gives 0.25, a
                // quarter of the way from the start to the end colour.
                const float k = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
                const glm::vec4 col = glm::mix(p->startColor.rgba, p->endColor.rgba, k);
                float h = q.size * 0.5f;
                if (p->maxScreenSize > 0) {
                    // Half the view's height at the particle's depth, times the allowed fraction.
                    const float depth = std::max(0.01f, glm::dot(q.position - d.cameraPosition, d.cameraForward));
                    // With a 60 degree field of view, depth 10 and maxScreenSize 0.5, the half
                    // size is capped at 0.5 * 10 * 0.577 = 2.89, so the quad spans half of the
                    // view's 11.5 height.
                    h = std::min(h, p->maxScreenSize * depth * tanHalfFov);
                }
                quadAt(md, q.position, camRight * h, camUp * h, col, {0, 0}, {1, 1});
            }
        }
        if (md.indices.empty()) continue;
        // GL_ONE keeps the whole background and adds the particle's colour times its alpha, so
        // additive particles can only brighten.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        dev.drawStream(md, glm::vec4(1.0f), DrawDevice::Unlit, circle);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Trails as camera-facing ribbons.
    md.vertices.clear();
    md.indices.clear();
    const float now = d.scene->time().time();
    for (TrailRenderer* t : trails) {
        if (!t->isActiveAndEnabled() || !mask.contains(t->object().layer())) continue;
        const auto& pts = t->points();
        if (pts.size() < 2) continue;
        // The floor keeps the division below valid for a trail time of 0.
        const float life = std::max(1e-4f, t->time);
        const auto base = std::uint32_t(md.vertices.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const glm::vec3 p = pts[i].position;
            // The last point has no successor and takes the direction from its predecessor, which
            // exists because trails of fewer than two points were skipped.
            const glm::vec3 along = i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position;
            // The cross product is perpendicular to both the trail and the line of sight, which
            // turns the ribbon's flat side to the viewer. It vanishes when two points coincide or
            // the trail runs straight at the camera, and then the camera's right is used.
            glm::vec3 side = glm::cross(along, p - d.cameraPosition);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : camRight;
            const float k = std::clamp((now - pts[i].time) / life, 0.0f, 1.0f); // 0 head .. 1 tail
            const float w = glm::mix(t->startWidth, t->endWidth, k) * 0.5f;
            const glm::vec4 col = glm::mix(t->startColor.rgba, t->endColor.rgba, k);
            md.vertices.push_back({p - side * w, {0, 1, 0}, {0, 0}, col});
            md.vertices.push_back({p + side * w, {0, 1, 0}, {1, 0}, col});
            if (i > 0) {
                // Point i owns vertices base + 2i and base + 2i + 1. For i = 1 and base 0 the two
                // triangles are 0, 1, 2 and 1, 3, 2, joining the first pair to the second.
                const std::uint32_t a = base + std::uint32_t(i - 1) * 2;
                for (std::uint32_t j : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) md.indices.push_back(j);
            }
        }
    }
    if (!md.indices.empty()) {
        dev.drawStream(md, glm::vec4(1.0f), DrawDevice::Unlit, 0);
    }

    // 3D text.
    if (!dev.font.loaded()) return;
    md.vertices.clear();
    md.indices.clear();
    const auto* texts = d.scene->findSystem<EnabledSet<TextMesh>>();
    // This return and the font test above leave the whole method, so effects that do not depend on
    // text have to be drawn before this point.
    if (!texts) return;
    // Pixels per metre of line height at a view depth: an orthographic camera's do not change.
    const bool orthographic = d.projection[3][3] != 0.0f;
    // For a 60 degree perspective and a height of 1080 this is 1.732 * 0.5 * 1080 = 935 pixels at
    // depth 1. Text 0.1 high at depth 10 then covers about 9 pixels and is skipped if
    // minPixelHeight is 10.
    const float pixelsPerMetre = d.projection[1][1] * 0.5f * float(d.height);
    for (TextMesh* t : texts->items()) {
        if (!t->isActiveAndEnabled() || t->text.empty() || !mask.contains(t->object().layer())) continue;
        const Transform& tr = t->transform();
        if (t->minPixelHeight > 0) {
            const float depth = orthographic ? 1.0f : glm::dot(tr.position() - d.cameraPosition, d.cameraForward);
            // The depth test comes first, so the division never sees zero or a negative depth from
            // text behind the camera.
            if (depth <= 0.0f || t->characterSize * pixelsPerMetre / depth < t->minPixelHeight) continue;
        }
        const glm::vec3 right = t->faceCamera ? camRight : tr.right();
        const glm::vec3 up = t->faceCamera ? camUp : tr.up();
        // World units per baked pixel: a characterSize of 0.24 with a 48 pixel font gives 0.005.
        // Negative sizes collapse to 0.
        const float scale = std::max(0.0f, t->characterSize) / dev.font.pixelHeight();
        std::istringstream lines(t->text);
        std::string line;
        float lineIndex = 0;
        while (std::getline(lines, line)) {
            const float width = dev.font.measure(line);
            float pen = t->alignment == 0 ? 0.0f : t->alignment == 2 ? -width : -width * 0.5f;
            const glm::vec3 origin = tr.position() - up * (lineIndex * dev.font.pixelHeight() * scale) +
                                     up * (dev.font.ascent() * 0.5f * scale);
            for (char c : line) {
                Font::GlyphQuad q;
                // A blank yields no quad, but glyph has already moved the pen, so the gap is kept.
                if (!dev.font.glyph(c, pen, q)) continue;
                const glm::vec2 mid = (q.p0 + q.p1) * 0.5f, half = (q.p1 - q.p0) * 0.5f;
                // Glyph coordinates grow downwards, so the vertical offset is subtracted along up.
                const glm::vec3 centre = origin + right * (mid.x * scale) - up * (mid.y * scale);
                quadAt(md, centre, right * (half.x * scale), up * (half.y * scale), t->color.rgba, q.uv0, q.uv1);
            }
            lineIndex += 1;
        }
    }
    if (!md.indices.empty()) {
        dev.drawStream(md, glm::vec4(1.0f), DrawDevice::Text, dev.fontTex);
    }
}

void EffectsDrawer::drawDebugLines(DrawDevice& dev, const RenderingData& d) {
    if (mLineEnds.empty()) return;
    MeshData md;
    for (std::size_t i = 0; i < mLineEnds.size(); ++i) {
        const glm::vec3 a = mLineEnds[i].first, b = mLineEnds[i].second;
        // Each line becomes a thin quad turned towards the camera. Its half width is 0.0015 times
        // the distance of the first end, 0.03 at distance 20, so lines keep a similar thickness on
        // screen; closer than 1 the width stops shrinking. A line of no length or one pointing at
        // the camera gets a fixed sideways offset.
        glm::vec3 side = glm::cross(b - a, a - d.cameraPosition);
        const float dist = glm::length(a - d.cameraPosition);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * (0.0015f * std::max(1.0f, dist)) : glm::vec3(0.01f, 0, 0);
        const auto base = std::uint32_t(md.vertices.size());
        md.vertices.push_back({a - side, {0, 1, 0}, {0, 0}, mLineColors[i]});
        md.vertices.push_back({a + side, {0, 1, 0}, {0, 0}, mLineColors[i]});
        md.vertices.push_back({b + side, {0, 1, 0}, {0, 0}, mLineColors[i]});
        md.vertices.push_back({b - side, {0, 1, 0}, {0, 0}, mLineColors[i]});
        for (std::uint32_t j : {0u, 1u, 2u, 0u, 2u, 3u}) md.indices.push_back(base + j);
    }
    // Without the depth test the lines show through geometry. The test is turned on again
    // afterwards, but the fog uniform stays 0 in the current program, so a later draw that wants
    // fog must set it.
    glDisable(GL_DEPTH_TEST);
    glUniform1i(dev.u.fog, 0);
    dev.drawStream(md, glm::vec4(1.0f), DrawDevice::Unlit, 0);
    glEnable(GL_DEPTH_TEST);
}

} // namespace sl
