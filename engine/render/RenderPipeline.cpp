/*
 * Prepares a camera's matrices and visible list, then runs its frame by weaving the features'
 * passes between the backend's built-in steps. setupCamera() has to fill the RenderingData before
 * renderCamera() uses it. The pass queue is rebuilt for each camera, while temporary targets and
 * global textures live in maps that outlast the frame, so that a pass can find by id what another
 * one published.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

// Bounding radius of a built-in mesh at scale 1, for the frustum test. Other names get 0.87, which
// just covers a cube of side 1 (half diagonal 0.866). A value too small would make objects vanish
// at the edge of the view.
float meshRadius(const std::string& mesh) {
    if (mesh == "sphere") return 0.5f;
    if (mesh == "capsule") return 1.0f;
    if (mesh == "cylinder") return 1.12f;
    if (mesh == "plane") return 7.08f;
    return 0.87f;
}

} // namespace

RenderPipeline& RenderPipeline::instance() {
    static RenderPipeline p;
    return p;
}

// The reference is taken before the move empties the pointer. It stays valid while the vector
// grows, since the feature itself is on the heap, and ends with clearFeatures().
RenderFeature& RenderPipeline::addFeature(std::unique_ptr<RenderFeature> feature) {
    RenderFeature& f = *feature;
    mFeatures.push_back(std::move(feature));
    f.create();
    return f;
}

void RenderPipeline::clearFeatures() { mFeatures.clear(); }

const RenderTargetDesc* RenderPipeline::temporaryTarget(int id) const {
    auto it = mTemporary.find(id);
    return it == mTemporary.end() ? nullptr : &it->second;
}

int RenderPipeline::globalTexture(int nameId) const {
    auto it = mGlobals.find(nameId);
    return it == mGlobals.end() ? -2 : it->second;
}

int RenderPipeline::globalTexture(const std::string& name) const { return globalTexture(ShaderProperty::toId(name)); }

void RenderPipeline::setupCamera(Scene& scene, const Camera& camera, int width, int height, RenderingData& data) {
    data.scene = &scene;
    data.camera = &camera;
    data.width = std::max(1, width);
    data.height = std::max(1, height);
    const Transform& t = camera.transform();
    data.cameraPosition = t.position();
    data.cameraForward = t.forward();
    // Built from position and rotation alone, so a scale on the camera's object does not distort
    // the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    data.view = glm::inverse(world);
    const float fov = glm::radians(std::clamp(std::isfinite(camera.fieldOfView) ? camera.fieldOfView : 60.0f, 1.0f, 179.0f));
    const float nearClip = std::max(0.001f, camera.nearClip);
    // Keeps far beyond near whatever the camera says: near 0.3 with far 0.1 gives far 0.6.
    const float farClip = std::max(nearClip * 2.0f, camera.farClip);
    const float aspect = float(data.width) / float(data.height);
    // Camera space is left-handed (+z forward, +x right): a left-handed projection keeps +x on
    // the right of the image without mirroring.
    data.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
    data.viewProjection = data.projection * data.view;

    data.visible.clear();
    data.shadowCasters.clear();
    const auto* set = scene.findSystem<EnabledSet<MeshRenderer, true>>();
    if (!set) return;
    const glm::mat4& m = data.viewProjection;
    glm::vec4 planes[6];
    for (int i = 0; i < 3; ++i) {
        // glm stores columns, so m[c][i] over c collects row i. A point is inside when -w <= x <=
        // w, which gives the two planes w + row and w - row for each axis.
        const glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    // Unit normals make the plane distance a length in world units, comparable with the radius
    // below.
    for (glm::vec4& p : planes) p /= std::max(1e-6f, glm::length(glm::vec3(p)));
    const LayerMask mask = camera.cullingMask;
    for (MeshRenderer* r : set->items()) {
        if (!mask.contains(r->object().layer())) continue;
        if (r->castShadows && !r->transparent && !r->taggedPassesOnly) data.shadowCasters.push_back(r);
        const Transform& rt = r->transform();
        const glm::vec3 s = glm::abs(rt.lossyScale());
        // A model's size is not known here: a sphere that holds the largest (a car) stands for it.
        const float radius = (r->model.empty() ? meshRadius(r->mesh) : 8.0f) * std::max({s.x, s.y, s.z});
        const glm::vec3 c = rt.position();
        bool inside = true;
        // Dropped once the sphere lies wholly behind one plane: with radius 0.5, a centre 0.4
        // behind stays and 0.6 behind goes.
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) {
                inside = false;
                break;
            }
        if (inside) data.visible.push_back(r);
    }
}

void RenderPipeline::renderCamera(RenderBackend& backend, RenderingData& data) {
    mQueue.clear();
    for (auto& f : mFeatures)
        if (f->isActive) f->addRenderPasses(mQueue, data);
    std::vector<RenderPass*> passes = mQueue.passes();
    std::stable_sort(passes.begin(), passes.end(), [](RenderPass* a, RenderPass* b) {
        return int(a->renderPassEvent) < int(b->renderPassEvent);
    });
    std::size_t next = 0;
    RenderContext context(backend, *this);
    const RenderTargetDesc cameraDesc{data.width, data.height, true, FilterMode::Bilinear};
    // Shares `next` across the calls below, so a pass runs once and the limits must rise. A pass
    // at 250 runs under limit 275, before the opaques; one at 300 waits for limit 351, after them.
    auto runPassesBefore = [&](int eventLimit) {
        while (next < passes.size() && int(passes[next]->renderPassEvent) < eventLimit) {
            RenderPass& p = *passes[next++];
            CommandBuffer& cmd = CommandBufferPool::get("Configure");
            p.configure(cmd, cameraDesc);
            // Run before the target check below, because these commands are what register the
            // temporary target the pass may have chosen.
            cmd.run(backend, *this);
            CommandBufferPool::release(cmd);
            const int target = p.target() == kCameraTarget || hasTemporaryTarget(p.target()) ? p.target() : kCameraTarget;
            backend.setTarget(target, p.clearFlag(), p.clearColor());
            p.execute(context, data);
            backend.setTarget(kCameraTarget, ClearFlag::None, glm::vec4(0.0f));
        }
    };
    // These run before beginCamera() clears the camera's target, so what they draw has to go to
    // temporary targets to last.
    runPassesBefore(int(RenderPassEvent::BeforeRenderingShadows));
    backend.beginCamera(data);
    runPassesBefore(75);
    backend.drawShadows(data);
    runPassesBefore(275);
    backend.drawOpaques(data);
    runPassesBefore(int(RenderPassEvent::BeforeRenderingSkybox) + 1);
    backend.drawSky(data);
    runPassesBefore(475);
    backend.drawTransparents(data);
    runPassesBefore(575);
    backend.postProcess(data);
    runPassesBefore(int(RenderPassEvent::AfterRendering) + 1);
    backend.endCamera(data);
    // Cleanup waits until the camera's frame has ended, so a temporary target made by one pass can
    // be read by later ones.
    for (RenderPass* p : passes) {
        CommandBuffer& cmd = CommandBufferPool::get("Cleanup");
        p->frameCleanup(cmd);
        cmd.run(backend, *this);
        CommandBufferPool::release(cmd);
    }
}

} // namespace sl
