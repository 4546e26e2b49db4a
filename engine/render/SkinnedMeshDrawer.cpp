/*
 * Turns a list of skinned renderers into GPU draws. collect() filters the enabled set by layer,
 * and its list feeds both draw() and signature(). draw() gets each renderer's GPU mesh and texture
 * from upload(), which builds them on first use and caches them by model and mesh name, then sends
 * the joint palette before the draw call. signature() asks for the same palettes but touches no GL
 * state. shutdown() empties the cache and needs the context still current.
 */
#include "engine/render/SkinnedMeshDrawer.h"

#include "engine/render/DrawDevice.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace sl {

std::vector<SkinnedMeshRenderer*> SkinnedMeshDrawer::collect(Scene& scene, LayerMask mask) {
    std::vector<SkinnedMeshRenderer*> out;
    if (const auto* set = scene.findSystem<EnabledSet<SkinnedMeshRenderer>>())
        for (SkinnedMeshRenderer* r : set->items())
            if (mask.contains(r->object().layer())) out.push_back(r);
    return out;
}

// Returns a pointer into mUploads, which stays valid while other entries are added because
// std::map never moves its nodes. Null means the mesh has no usable source.
SkinnedMeshDrawer::Upload* SkinnedMeshDrawer::upload(SkinnedMeshRenderer& r) {
    const std::string key = r.model + "#" + r.mesh;
    auto it = mUploads.find(key);
    if (it == mUploads.end()) {
        Upload u;
        std::shared_ptr<const Model> m;
        int mi = -1, si = -1;
        if (r.source(m, mi, si) && !m->meshes[std::size_t(mi)].data.indices.empty()) {
            const Model::Mesh& mesh = m->meshes[std::size_t(mi)];
            u.mesh.upload(mesh.data, false);
            u.mesh.uploadSkin(mesh.joints, mesh.weights);
            // A missing, out-of-range or empty image leaves the texture at 0, and draw() passes
            // that 0 on.
            if (mesh.image >= 0 && std::size_t(mesh.image) < m->images.size() && !m->images[std::size_t(mesh.image)].rgba.empty()) {
                const Model::Image& im = m->images[std::size_t(mesh.image)];
                glGenTextures(1, &u.texture);
                glBindTexture(GL_TEXTURE_2D, u.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
                // Only level 0 is uploaded, so the minifying filter must be one without mipmaps;
                // GL's default would leave the texture incomplete.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                glBindTexture(GL_TEXTURE_2D, 0);
            }
        } else {
            // The failure is cached too, so later frames skip the lookup until shutdown() clears
            // the map.
            u.failed = true; // the renderer logged why
        }
        it = mUploads.emplace(key, std::move(u)).first;
    }
    return it->second.failed ? nullptr : &it->second;
}

void SkinnedMeshDrawer::draw(DrawDevice& dev, const std::vector<SkinnedMeshRenderer*>& list) {
    // A body is closed (its open tube ends lie inside the parts they meet): only the faces
    // turned to the camera are shaded, which halves its fragments on a software renderer.
    // Outward faces wind clockwise on screen in this engine's left-handed view space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    for (SkinnedMeshRenderer* r : list) {
        Upload* u = upload(*r);
        // mPalette is refilled for each renderer, so it has to reach the uniform before the next
        // turn of the loop.
        if (!u || !r->jointMatrices(mPalette) || mPalette.empty()) continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
        glUniformMatrix4fv(dev.u.joints, GLsizei(mPalette.size()), GL_FALSE, glm::value_ptr(mPalette[0]));
        dev.draw(u->mesh, model, r->color.rgba, DrawDevice::Lit, u->texture, 1.0f);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

std::uint64_t SkinnedMeshDrawer::signature(const std::vector<SkinnedMeshRenderer*>& list) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        // Each byte is mixed in before the multiply, so the order of the list counts as well as
        // its contents.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    };
    std::vector<glm::mat4> palette;
    for (SkinnedMeshRenderer* r : list) {
        const glm::mat4 model = r->transform().localToWorldMatrix();
        add(&model, sizeof model);
        add(&r->color.rgba, sizeof r->color.rgba);
        add(r->mesh.data(), r->mesh.size());
        // A renderer without a palette still adds its matrix, colour and mesh name.
        if (r->jointMatrices(palette) && !palette.empty()) add(palette.data(), palette.size() * sizeof(glm::mat4));
    }
    return h;
}

void SkinnedMeshDrawer::shutdown() {
    for (auto& [k, u] : mUploads) {
        u.mesh.release();
        if (u.texture) glDeleteTextures(1, &u.texture);
    }
    mUploads.clear();
}

} // namespace sl
