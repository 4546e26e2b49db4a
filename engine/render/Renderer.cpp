/*
 * Draws a scene with OpenGL: cameras that feed render textures first, then the screen cameras,
 * then the UI. For each camera, renderCameraTo() fills the camera data, builds the look and picks
 * a target, then passes itself to RenderPipeline, which calls back the backend steps in frame
 * order. Those steps share the look, the shadow flag and the camera target fields, so these must
 * be set before the pipeline runs. Model meshes are uploaded on first use and kept until
 * shutdown(); terrain meshes go when their terrain does. init() has to succeed before anything is
 * drawn.
 */
#include "engine/render/Renderer.h"

#include "engine/anim/BoneShape.h"
#include "engine/terrain/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/DrawDevice.h"
#include "engine/render/EffectsDrawer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/SkinnedMeshDrawer.h"
#include "engine/render/Sky.h"
#include "engine/render/UiDrawer.h"
#include "engine/render/WaterSurfaceDrawer.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include "engine/render/GlApi.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace sl {

namespace {

// Negative channels become 0; values up to 8 are let through, so a colour may be brighter than
// white.
glm::vec3 safeColor(const glm::vec3& c) { return glm::clamp(c, glm::vec3(0.0f), glm::vec3(8.0f)); }

} // namespace


// The backend that RenderPipeline drives, together with the GPU objects it draws with. Its
// per-camera fields are overwritten by each renderCameraTo() call, so nothing outside a camera's
// frame should rely on them.
struct Renderer::Impl : RenderBackend {
    bool ready = false;
    DrawDevice dev;
    UiDrawer ui;
    EffectsDrawer effects;
    ShadowPass shadow;
    WaterSurfaceDrawer water;
    SkinnedMeshDrawer skinned;
    // Zero means not built; shutdown() deletes the nonzero ones and zeroes them.
    GLuint skyProg = 0, postProg = 0, depthProg = 0;
    // Uniform locations of the sky and post programs, looked up once when they are built.
    struct SkyUniforms {
        GLint invViewProj = -1, camPos = -1, top = -1, horizon = -1, ground = -1, lightDir = -1, lightColor = -1;
    } skyU;
    struct PostUniforms {
        GLint scene = -1, depth = -1, dof = -1, saturation = -1, near = -1, far = -1, focus = -1, range = -1, radius = -1;
    } postU;
    // The sky and post steps draw three vertices without vertex buffers, and core-profile OpenGL
    // still needs a vertex array bound for that.
    GLuint emptyVao = 0;
    // A terrain's uploaded mesh with the version and height count it was built from; a difference
    // in either triggers a rebuild. `seen` marks terrains met in the current walk, so that
    // drawTerrains() can free the rest.
    struct TerrainMesh {
        GlMesh mesh;
        int version = -1;
        std::size_t samples = 0;
        bool seen = false;
    };
    std::map<const Terrain*, TerrainMesh> terrains;
    GlTarget sceneTarget;
    // Set by buildLook(), turned off by drawShadows() if no map could be drawn, and read by
    // setCommon(), which then binds no shadow texture.
    bool shadowsThisCamera = false;
    bool countShadowFragments = false;
    std::vector<ShadowPass::Caster> casters;
    // The light and sky of the camera being drawn.
    struct Look {
        glm::vec3 lightDir{0.35f, -0.8f, 0.45f};
        glm::vec3 lightColor{1.0f};
        float ambient = 0.35f, fill = 0.5f;
        glm::vec3 top{0.32f, 0.52f, 0.85f}, horizon{0.75f, 0.84f, 0.92f}, ground{0.35f, 0.33f, 0.3f};
        bool fog = true;
        glm::vec3 fogColor{0.72f, 0.8f, 0.88f};
        float fogDensity = 0.006f, fogStart = 0.0f, fogEnd = 0.0f;
    } look;
    // Render-texture cameras whose picture is kept while nothing in it changes.
    std::map<std::string, std::uint64_t> keptPictures;
    // Mixed into a signature to make it differ from the kept one, which forces a redraw.
    std::uint64_t pictureNonce = 0;
    // The camera being drawn.
    GlTarget* cameraTarget = nullptr; // null = default framebuffer, at (cameraX, cameraY)
    int cameraX = 0, cameraY = 0, cameraW = 0, cameraH = 0;
    glm::vec4 cameraClear{0.5f, 0.6f, 0.8f, 1.0f};

    bool init();
    void shutdown();
    // A null target is the window. A camera drawing straight onto it gets its own rectangle, as in
    // split screen; in the other cases the viewport starts at 0, 0.
    void bindTarget(GlTarget* t, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
        if (t || t != cameraTarget) glViewport(0, 0, w, h);
        else glViewport(cameraX, cameraY, w, h);
    }
    // Gives the water the same light and fog values that setCommon() works from, so that a water
    // surface fades with distance as its surroundings do. The exposure factor of setCommon() is
    // not applied here.
    WaterSurfaceDrawer::Look waterLook(bool fog) const {
        WaterSurfaceDrawer::Look w;
        w.lightDir = look.lightDir;
        w.lightColor = look.lightColor;
        w.ambient = look.ambient;
        w.sky = look.horizon;
        w.fog = fog && look.fog;
        w.fogColor = look.fogColor;
        w.fogK = look.fogDensity * look.fogDensity * 1.4426950f;
        const bool closes = look.fogEnd > look.fogStart;
        // Start and end are passed squared: 50 and 200 become 2500 and 40000. Without an end
        // beyond the start, the range moves to 1e30, farther than any scene reaches.
        w.fogRange = closes ? glm::vec2(look.fogStart * look.fogStart, look.fogEnd * look.fogEnd) : glm::vec2(1e30f, 2e30f);
        return w;
    }
    void setCommon(const RenderingData& d, bool fog, DrawDevice::Program program) {
        // Comes first because glUniform calls write to the program in use. For the same reason,
        // setCommon() is called again after a step that switched programs.
        dev.useProgram(program);
        glUniformMatrix4fv(dev.u.viewProj, 1, GL_FALSE, glm::value_ptr(d.viewProjection));
        glUniformMatrix4fv(dev.u.lightViewProj, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProjection()));
        // Exposure: a face turned up to a high sun gets at most about 1.2 times its colour, so
        // noon does not wash the ground out (a low sun is left as it is).
        const float sunLum = glm::dot(look.lightColor, glm::vec3(0.3f, 0.59f, 0.11f));
        // With a white sun straight overhead, ambient 0.35 and fill 0.5, top is 1 + 0.35 + 0.165 =
        // 1.515 and k is 0.79. Sun, ambient and fill are scaled by the same k, so the contrast
        // between lit and shaded sides is kept.
        const float top = sunLum * std::max(0.0f, -look.lightDir.y) + look.ambient + look.fill * 0.33f;
        const float k = top > 1.2f ? 1.2f / top : 1.0f;
        glUniform3fv(dev.u.lightDir, 1, glm::value_ptr(look.lightDir));
        const glm::vec3 sunColor = look.lightColor * k;
        glUniform3fv(dev.u.lightColor, 1, glm::value_ptr(sunColor));
        glUniform1f(dev.u.ambient, look.ambient * k);
        glUniform1f(dev.u.fill, look.fill * k);
        // The sky's hue lights the scene; how strongly is the sun's ambient and fill.
        // (half its saturation: a blue sky should not turn skin grey in the shade).
        auto hue = [](glm::vec3 c) { return glm::mix(glm::vec3(1.0f), c / std::max({c.x, c.y, c.z, 1e-3f}), 0.5f); };
        // hue() divides by the largest channel, so the tint survives and the brightness does not,
        // then mixes half with white: (0.32, 0.52, 0.85) becomes about (0.69, 0.81, 1.0). The 1e-3
        // keeps a black sky from dividing by zero.
        const glm::vec3 skyAmbient = hue(glm::mix(look.horizon, look.top, 0.35f));
        glUniform3fv(dev.u.skyAmbient, 1, glm::value_ptr(skyAmbient));
        const glm::vec3 groundAmbient = glm::mix(look.ground, skyAmbient, 0.5f);
        glUniform3fv(dev.u.groundAmbient, 1, glm::value_ptr(groundAmbient));
        glUniform1i(dev.u.fog, fog && look.fog ? 1 : 0);
        glUniform3fv(dev.u.fogColor, 1, glm::value_ptr(look.fogColor));
        glUniform1f(dev.u.fogK, look.fogDensity * look.fogDensity * 1.4426950f);
        const bool closes = look.fogEnd > look.fogStart;
        glUniform2f(dev.u.fogRange, closes ? look.fogStart * look.fogStart : 1e30f,
                    closes ? look.fogEnd * look.fogEnd : 2e30f);
        glUniform3fv(dev.u.camPos, 1, glm::value_ptr(d.cameraPosition));
        glUniform1i(dev.u.tex, 0);
        glUniform1i(dev.u.shadowMap, 1);
        glUniform1i(dev.u.shadows, shadowsThisCamera ? 1 : 0);
        const float sd = shadow.distance();
        // Squared distances again. As 0.64 is 0.8 squared, the range covers the last fifth of the
        // shadow distance: 30 gives 576 to 900, that is 24 to 30 metres.
        glUniform2f(dev.u.shadowFade, 0.64f * sd * sd, sd * sd);
        glUniform1f(dev.u.floor, std::clamp(RenderSettings::brightnessFloor, 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowsThisCamera ? shadow.depthTexture() : 0);
        // Unit 0 is made active again, because material textures are sampled from it and later
        // binds go to the active unit.
        glActiveTexture(GL_TEXTURE0);
    }
    static LayerMask maskOf(const RenderingData& d) { return d.camera ? d.camera->cullingMask : LayerMask::all(); }
    static glm::mat4 modelOf(const Transform& t) { return t.localToWorldMatrix(); }
    static bool closedMesh(const std::string& name) { return name != "plane" && name != "quad"; }
    // Closed meshes show their outside only; their inner faces need no shading.
    static void cullFor(bool closed, const glm::mat4& model) {
        if (!closed) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A negative determinant means the object is mirrored, for example by scale (-1, 1, 1).
        // Mirroring reverses the winding of its triangles, so the front face has to be swapped or
        // the inside would show.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    }

    // The meshes of model files, uploaded on first draw (key: model path, '#', mesh name).
    struct ModelMesh {
        GlMesh mesh;
        GLuint texture = 0;
        bool failed = false;
    };
    std::map<std::string, ModelMesh> modelMeshes;
    // Loads and uploads on the first request and answers from the map afterwards. Map entries do
    // not move when others are added, so the returned pointer, and the mesh address used in batch
    // keys, stays valid until shutdown(). Null means the mesh cannot be drawn.
    ModelMesh* modelMesh(const MeshRenderer& r) {
        const std::string key = r.model + "#" + r.mesh;
        auto it = modelMeshes.find(key);
        if (it == modelMeshes.end()) {
            ModelMesh mm;
            MeshData md;
            int image = -1;
            std::string error;
            ModelLibrary* lib = r.scene().findSystem<ModelLibrary>();
            if (lib && lib->meshData(r.model, r.mesh, md, image, error) && !md.indices.empty()) {
                mm.mesh.upload(md, false);
                // The image index starts at -1 for a mesh without a texture, so it is checked
                // against both ends of the list before use.
                if (const std::shared_ptr<const Model> m = lib->get(r.model, error);
                    m && image >= 0 && std::size_t(image) < m->images.size() && !m->images[std::size_t(image)].rgba.empty()) {
                    const Model::Image& im = m->images[std::size_t(image)];
                    glGenTextures(1, &mm.texture);
                    glBindTexture(GL_TEXTURE_2D, mm.texture);
                    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
                    // OpenGL's default minifying filter expects mipmaps. None are uploaded here,
                    // so without this line the texture would be incomplete and not sample
                    // properly.
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                    glBindTexture(GL_TEXTURE_2D, 0);
                }
            } else {
                mm.failed = true;
                Log::write("render: " + (error.empty() ? r.model + ": nothing to draw in '" + r.mesh + "'" : error));
            }
            it = modelMeshes.emplace(key, std::move(mm)).first;
        }
        return it->second.failed ? nullptr : &it->second;
    }
    // Null for a model that failed to load; callers skip the renderer then.
    GlMesh* meshOf(const MeshRenderer& r) {
        if (r.model.empty()) return dev.mesh(r.mesh);
        ModelMesh* m = modelMesh(r);
        return m ? &m->mesh : nullptr;
    }
    // Models may hold flat parts (fences, leaves): both sides are drawn.
    static bool closedMeshOf(const MeshRenderer& r) { return r.model.empty() && closedMesh(r.mesh); }

    // Scene drawing helpers.
    void drawMeshRenderer(const MeshRenderer& r, bool cull) {
        GlMesh* m = meshOf(r);
        if (!m) return;
        const int mode = r.unlit ? DrawDevice::Unlit : DrawDevice::Lit;
        const glm::mat4 model = modelOf(r.transform());
        // The transparent step passes cull = false and relies on drawOpaques() having left culling
        // off, so both sides show.
        if (cull) cullFor(closedMeshOf(r), model);
        GLuint tex = dev.textureFor(r.texture);
        // A texture named on the renderer wins over the one in the model file. meshOf() has
        // already loaded the model, so this second lookup just finds it.
        if (!r.model.empty() && r.texture.empty())
            if (ModelMesh* mm = modelMesh(r)) tex = mm->texture;
        dev.draw(*m, model, r.color.rgba, mode, tex, std::isfinite(r.textureScale) ? r.textureScale : 1.0f);
    }
    // Places a bone shape and reports in `shape` which mesh to use; unknown names fall back to a
    // box. The callers that draw, cast and sign bones all come through here, so the three agree on
    // the matrix.
    static glm::mat4 boneModel(const BoneShape& b, std::string& shape) {
        shape = b.shape == "capsule" || b.shape == "sphere" ? b.shape : std::string("box");
        // The floor of 0.001 keeps a zero size from flattening the matrix, whose determinant
        // decides the face winding.
        glm::vec3 s = glm::max(b.size, glm::vec3(0.001f));
        // The capsule's y scale is half its size, so a size.y of 0.6 gives 0.3. A sphere takes x
        // for all three axes and stays round.
        if (shape == "capsule") s = glm::vec3(s.x, s.y * 0.5f, s.z);
        if (shape == "sphere") s = glm::vec3(s.x);
        return glm::scale(glm::translate(modelOf(b.transform()), b.center), s);
    }
    // The scene's enabled bone shapes and terrains (empty when it has none).
    const std::vector<BoneShape*> noBones{};
    const std::vector<Terrain*> noTerrains{};
    const std::vector<BoneShape*>& bonesOf(const Scene& scene) const {
        const auto* set = scene.findSystem<EnabledSet<BoneShape>>();
        return set ? set->items() : noBones;
    }
    const std::vector<Terrain*>& terrainsOf(const Scene& scene) const {
        const auto* set = scene.findSystem<EnabledSet<Terrain>>();
        return set ? set->items() : noTerrains;
    }
    std::vector<Camera*> cameras; // the frame's cameras, kept for its storage
    // The opaque step's draws, gathered into one instanced draw per mesh and material: a batch
    // per mesh, mode, texture, texture scale and face culling, in the order of their first
    // (nearest) member, each batch's instances nearest first.
    struct BatchKey {
        GlMesh* mesh = nullptr;
        GLuint tex = 0;
        float texScale = 1.0f;
        int mode = 0;
        int cull = 0;  // 0 both sides, 1 outward faces wound clockwise, 2 counter-clockwise (mirrored)
        int group = 0; // characters (0) are drawn before the level's meshes (1)
        // Colour is left out of the key because it travels with each instance: copies of one mesh
        // in different colours still share a draw call.
        bool operator==(const BatchKey& o) const {
            return mesh == o.mesh && tex == o.tex && texScale == o.texScale && mode == o.mode && cull == o.cull &&
                   group == o.group;
        }
    };
    // `count` grows as instances are added; `first` is not known until drawBatches() lays the
    // batches out one after another.
    struct Batch {
        BatchKey key;
        std::size_t first = 0, count = 0;
    };
    std::vector<Batch> batches;
    std::vector<std::pair<int, DrawDevice::Instance>> batchItems; // (batch, instance) in draw order
    std::vector<DrawDevice::Instance> instances;
    int lastBatch = -1;
    void addToBatch(const BatchKey& key, const glm::mat4& model, const glm::vec4& color) {
        // Neighbours in the draw order often share a key, so the last batch is tried before the
        // linear search over all of them.
        int b = lastBatch >= 0 && batches[std::size_t(lastBatch)].key == key ? lastBatch : -1;
        for (std::size_t i = 0; b < 0 && i < batches.size(); ++i)
            if (batches[i].key == key) b = int(i);
        if (b < 0) {
            b = int(batches.size());
            batches.push_back({key, 0, 0});
        }
        lastBatch = b;
        ++batches[std::size_t(b)].count;
        // Instances are stored flat with their batch number, in the order they arrive.
        // drawBatches() groups them later without disturbing that order within a batch.
        batchItems.emplace_back(b, DrawDevice::instanceOf(model, color));
    }
    // Yields the codes drawBatches() turns into GL state, by the same determinant test as
    // cullFor(). Mirrored and plain copies of a mesh land in different batches, since one
    // instanced draw has one winding.
    static int cullOf(bool closed, const glm::mat4& model) {
        return !closed ? 0 : glm::determinant(glm::mat3(model)) < 0.0f ? 2 : 1;
    }
    void drawBatches();
    void batchBones(Scene& scene, LayerMask mask, const glm::vec4* planes);
    void drawTerrains(Scene& scene, LayerMask mask);
    void buildLook(Scene& scene, const RenderingData& d);
    std::uint64_t pictureSignature(const RenderingData& d);
    void renderCameraTo(Scene& scene, const Camera& cam, GlTarget* target, int x, int y, int w, int h, bool toScreen);

    // RenderBackend.
    void beginCamera(const RenderingData& d) override;
    void drawShadows(const RenderingData& d) override;
    void drawOpaques(const RenderingData& d) override;
    void drawSky(const RenderingData& d) override;
    void drawTransparents(const RenderingData& d) override;
    void endCamera(const RenderingData&) override {}
    // A repeated id gets the same GlTarget back, which make() then sets up for the requested size
    // and filter.
    void allocateTarget(int id, const RenderTargetDesc& desc) override {
        dev.temporaries[id].make(desc.width, desc.height, desc.depth, desc.filter == FilterMode::Bilinear);
    }
    void releaseTarget(int) override {
        // Temporary targets stay allocated for reuse, so a global texture that names one keeps
        // showing its last contents.
    }
    // An id that is unknown, or whose framebuffer does not exist, falls back to the camera's
    // target, the same choice renderCamera() makes. Width and height follow the target chosen, so
    // the viewport fits it.
    void setTarget(int id, ClearFlag clear, const glm::vec4& color) override {
        GlTarget* t = nullptr;
        int w = cameraW, h = cameraH;
        if (id == kCameraTarget) {
            t = cameraTarget;
        } else if (auto it = dev.temporaries.find(id); it != dev.temporaries.end() && it->second.fbo) {
            t = &it->second;
            w = t->width;
            h = t->height;
        } else {
            t = cameraTarget;
        }
        bindTarget(t, w, h);
        GLbitfield bits = 0;
        // The flags are bits: All is 3, that is Color 1 plus Depth 2, and passes both tests.
        if (int(clear) & int(ClearFlag::Color)) {
            glClearColor(color.x, color.y, color.z, color.w);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (int(clear) & int(ClearFlag::Depth)) {
            // glClear leaves depth untouched while depth writes are off, as a transparent step may
            // have them.
            glDepthMask(GL_TRUE);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (bits) clearTarget(t, bits);
    }
    // Clears the bound target; on the default framebuffer only the camera's viewport.
    void clearTarget(GlTarget* t, GLbitfield bits) {
        if (t) {
            glClear(bits);
            return;
        }
        // glClear ignores the viewport. Without the scissor, the second camera of a split screen
        // would wipe the first one's half.
        glEnable(GL_SCISSOR_TEST);
        glScissor(cameraX, cameraY, cameraW, cameraH);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    void drawRendererList(const RenderingData& d, const std::vector<MeshRenderer*>& list) override {
        setCommon(d, false, DrawDevice::Blended);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Without the depth test, the listed renderers show even behind other geometry, and the
        // list's order alone decides which covers which. The test is turned back on below for the
        // steps that follow.
        glDisable(GL_DEPTH_TEST);
        for (MeshRenderer* r : list)
            if (GlMesh* m = meshOf(*r)) dev.draw(*m, modelOf(r->transform()), r->color.rgba, 1, 0, 1.0f);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
    // Nothing to do on the GPU: RenderPipeline keeps the map from name to target, and
    // readGlobalTexture() looks there.
    void setGlobalTexture(int, int) override {}
};


// May stop halfway with some objects already made; Renderer::init() then calls shutdown() to free
// them. A water failure is not fatal, as drawTransparents() can draw those surfaces like other
// meshes.
bool Renderer::Impl::init() {
    if (!dev.init()) return false;
    skyProg = GlProgram::build("sky.vert", "sky.frag");
    postProg = GlProgram::build("fullscreen.vert", "post.frag");
    depthProg = GlProgram::build("depth.vert", "depth.frag");
    if (!skyProg || !postProg || !depthProg) return false;
    auto sky = [&](const char* n) { return glGetUniformLocation(skyProg, n); };
    // Filled by position, so this order has to match the declaration of SkyUniforms; the same
    // holds for PostUniforms below. A swapped pair would compile and send values to the wrong
    // uniforms.
    skyU = {sky("uInvViewProj"), sky("uCamPos"), sky("uTop"), sky("uHorizon"), sky("uGround"), sky("uLightDir"), sky("uLightColor")};
    auto post = [&](const char* n) { return glGetUniformLocation(postProg, n); };
    postU = {post("uScene"), post("uDepth"), post("uDof"),   post("uSaturation"), post("uNear"),
             post("uFar"),   post("uFocus"), post("uRange"), post("uRadius")};
    if (!ui.init()) return false;
    if (!water.init()) Log::write("render: water surfaces fall back to the plain material");
    glGenVertexArrays(1, &emptyVao);
    ready = true;
    return true;
}

// Also runs after a failed init(), so the handles deleted here are tested for zero first. The GL
// context has to be current still, as these calls free objects that belong to it.
void Renderer::Impl::shutdown() {
    for (auto& [k, m] : modelMeshes) {
        m.mesh.release();
        if (m.texture) glDeleteTextures(1, &m.texture);
    }
    modelMeshes.clear();
    skinned.shutdown();
    for (auto& [t, m] : terrains) m.mesh.release();
    terrains.clear();
    sceneTarget.release();
    shadow.shutdown();
    // A signature left behind would claim that a picture still exists after its target has been
    // freed.
    keptPictures.clear();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    emptyVao = 0;
    for (GLuint p : {skyProg, postProg, depthProg})
        if (p) glDeleteProgram(p);
    skyProg = postProg = depthProg = 0;
    water.shutdown();
    ui.shutdown();
    dev.shutdown();
    ready = false;
}

void Renderer::Impl::buildLook(Scene& scene, const RenderingData& d) {
    // Starts from the defaults, so no light or fog carries over from the camera drawn before.
    look = Look{};
    Light* sun = Light::sunOf(scene);
    auto unit = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; };
    if (sun) {
        // The direction in which the light travels, so y is negative for a sun above the horizon;
        // setCommon() relies on that sign.
        look.lightDir = glm::normalize(sun->transform().forward());
        const float k = std::isfinite(sun->intensity) ? std::clamp(sun->intensity, 0.0f, 8.0f) : 1.0f;
        look.lightColor = safeColor(glm::vec3(sun->color.rgba)) * k;
        look.ambient = unit(sun->ambient, 0.35f);
        look.fill = unit(sun->fill, 0.5f);
    } else {
        look.lightDir = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
        look.lightColor = glm::vec3(1.0f, 0.96f, 0.88f);
    }
    if (const Sky* sky = Sky::of(scene)) {
        look.top = safeColor(sky->top.rgba);
        look.horizon = safeColor(sky->horizon.rgba);
        look.ground = safeColor(sky->ground.rgba);
        look.fog = sky->fog;
        look.fogColor = safeColor(sky->fogColor.rgba);
        // A density that is not finite turns into 0, which means no fog, rather than spreading NaN
        // through the shading.
        look.fogDensity = std::isfinite(sky->fogDensity) ? std::max(0.0f, sky->fogDensity) : 0.0f;
        look.fogStart = std::isfinite(sky->fogStart) ? std::max(0.0f, sky->fogStart) : 0.0f;
        look.fogEnd = std::isfinite(sky->fogEnd) ? sky->fogEnd : 0.0f;
    } else {
        look.top = RenderSettings::skyTop;
        look.horizon = RenderSettings::skyHorizon;
        look.ground = RenderSettings::groundColor;
        look.fog = RenderSettings::fog;
        look.fogColor = RenderSettings::fogColor;
        look.fogDensity = std::max(0.0f, RenderSettings::fogDensity);
    }
    // Render-texture cameras get no shadows. A scene without a sun does, using the default
    // direction above. This reads d.toScreen, so the caller has to set it before calling
    // buildLook().
    shadowsThisCamera = RenderSettings::shadowsEnabled() && (!sun || sun->shadows) && d.toScreen;
    if (shadowsThisCamera)
        shadow.fit(d, look.lightDir, RenderSettings::shadowDistance(), RenderSettings::shadowMapSize());
}

// Adds the scene's bone shapes to the batches as group 0. They are not part of d.visible, so layer
// and frustum are tested here; `planes` must have unit normals for the comparison with the radius
// to hold.
void Renderer::Impl::batchBones(Scene& scene, LayerMask mask, const glm::vec4* planes) {
    std::string shape;
    for (BoneShape* b : bonesOf(scene)) {
        if (!b->isActiveAndEnabled() || !b->drawn || !mask.contains(b->object().layer())) continue;
        const glm::mat4 model = boneModel(*b, shape);
        GlMesh* m = dev.mesh(shape);
        // Outside the view: not drawn.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        // The mesh's own bounding sphere moved into the world. The longest matrix column is the
        // largest axis scale, so the sphere still encloses a shape stretched along one axis.
        const glm::vec3 c(model * glm::vec4(m->centre, 1.0f));
        const float radius = m->radius * scale;
        bool inside = true;
        for (int i = 0; i < 6 && inside; ++i) inside = glm::dot(glm::vec3(planes[i]), c) + planes[i].w >= -radius;
        if (!inside) continue;
        BatchKey key;
        key.mesh = m;
        key.mode = DrawDevice::Lit;
        key.cull = cullOf(true, model);
        key.group = 0;
        addToBatch(key, model, b->color.rgba);
    }
}

void Renderer::Impl::drawBatches() {
    // Instances grouped by batch (stable, so each batch keeps its nearest-first order).
    std::size_t at = 0;
    // Turns counts into offsets: batches of 3 and 2 instances start at 0 and 3. The count goes
    // back to 0 and serves as the fill position below, ending at its old value.
    for (Batch& b : batches) {
        b.first = at;
        at += b.count;
        b.count = 0;
    }
    instances.resize(at);
    for (const auto& [b, in] : batchItems) {
        Batch& batch = batches[std::size_t(b)];
        instances[batch.first + batch.count++] = in;
    }
    // One upload serves all batches; each draw then picks its range by first and count.
    if (!instances.empty()) dev.uploadInstances(DrawDevice::OpaqueInstances, instances);
    for (const Batch& b : batches) {
        if (b.key.cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(b.key.cull == 2 ? GL_CCW : GL_CW);
        }
        dev.setMaterial(b.key.mode, b.key.tex, b.key.texScale);
        dev.drawInstanced(*b.key.mesh, DrawDevice::OpaqueInstances, b.first, int(b.count));
    }
    batches.clear();
    batchItems.clear();
    // Has to be reset along with the list, or the next addToBatch() would index a batch that no
    // longer exists.
    lastBatch = -1;
}

// Rebuilds the terrain meshes that changed, draws those on the mask's layers, and frees the meshes
// of terrains no longer listed or enabled.
void Renderer::Impl::drawTerrains(Scene& scene, LayerMask mask) {
    const std::vector<Terrain*>& list = terrainsOf(scene);
    for (auto& [t, m] : terrains) m.seen = false;
    static const glm::vec3 defaults[4] = {{0.36f, 0.56f, 0.25f}, {0.5f, 0.48f, 0.45f}, {0.55f, 0.42f, 0.28f}, {0.8f, 0.75f, 0.55f}};
    for (Terrain* t : list) {
        if (!t->isActiveAndEnabled()) continue;
        TerrainMesh& tm = terrains[t];
        // Marked before the layer test, so a terrain this camera does not show keeps its mesh for
        // the cameras that do.
        tm.seen = true;
        if (!mask.contains(t->object().layer())) continue;
        const int res = t->heightResolution;
        const std::size_t samples = std::size_t(std::max(0, res)) * std::size_t(std::max(0, res));
        // The height count is compared as well as the version, so replacing the heights by an
        // array of another length is noticed too.
        if (tm.version != t->version() || tm.samples != t->heights.size() || !tm.mesh.vao) {
            std::vector<glm::vec4> weights;
            if (t->alphamapLayers > 0 && t->alphamapResolution > 0 && res >= 2 &&
                t->alphamaps.size() == std::size_t(t->alphamapResolution) * std::size_t(t->alphamapResolution) * std::size_t(t->alphamapLayers)) {
                weights.resize(samples);
                const int ar = t->alphamapResolution, layers = t->alphamapLayers;
                for (int z = 0; z < res; ++z)
                    for (int x = 0; x < res; ++x) {
                        // Picks a weight cell for each height sample, as the two grids may differ
                        // in size: with 129 heights and 128 cells, x = 64 gives 64 * 128 / 129 =
                        // 63. The min keeps the index within the last cell.
                        const int ax = std::min(ar - 1, x * ar / res), az = std::min(ar - 1, z * ar / res);
                        glm::vec4 w(0.0f);
                        for (int l = 0; l < std::min(4, layers); ++l) {
                            // The weights of one cell lie side by side, layer after layer. The
                            // first four layers are read, as many as a vec4 holds.
                            const float v = t->alphamaps[(std::size_t(az) * std::size_t(ar) + std::size_t(ax)) * std::size_t(layers) + std::size_t(l)];
                            w[l] = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
                        }
                        weights[std::size_t(z) * std::size_t(res) + std::size_t(x)] = w;
                    }
            }
            // A height array that does not match the resolution gives an empty mesh instead of
            // reading past its end.
            const MeshData md = t->heights.size() == samples ? MeshBuilder::heightField(t->heights, res, t->size, weights)
                                                             : MeshData{};
            tm.mesh.upload(md, false);
            tm.version = t->version();
            tm.samples = t->heights.size();
        }
        // Position only: rotation and scale of the terrain's object have no effect on the drawing.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t->transform().position());
        glm::vec3 colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = std::size_t(i) < t->layerColors.size() ? safeColor(t->layerColors[std::size_t(i)]) : defaults[i];
        // Sends all four colours from the address of the first, which works because the vec3
        // values lie tightly packed in the array.
        glUniform3fv(dev.u.layerColor, 4, glm::value_ptr(colors[0]));
        dev.draw(tm.mesh, model, glm::vec4(1.0f), 3, 0, 1.0f);
    }
    for (auto it = terrains.begin(); it != terrains.end();) {
        if (!it->second.seen) {
            it->second.mesh.release();
            // erase() returns the next entry; advancing the erased iterator would be invalid.
            it = terrains.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Impl::beginCamera(const RenderingData&) {
    bindTarget(cameraTarget, cameraW, cameraH);
    // Depth writes have to be on, or the clear below would leave the depth of an earlier picture
    // in place.
    glDepthMask(GL_TRUE);
    glClearColor(cameraClear.x, cameraClear.y, cameraClear.z, 1.0f);
    clearTarget(cameraTarget, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

// Gathers meshes and bone shapes as casters and lets ShadowPass draw them into the map that
// buildLook() has fitted to this camera.
void Renderer::Impl::drawShadows(const RenderingData& d) {
    if (!shadowsThisCamera) return;
    casters.clear();
    auto add = [&](GlMesh* m, const glm::mat4& model, bool closed) {
        if (!m) return;
        // Column lengths are the axis scales. The largest one widens the bounding sphere, so it
        // covers the mesh however it is stretched.
        const glm::vec3 s(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2])));
        ShadowPass::Caster c;
        c.mesh = m;
        c.model = model;
        c.centre = glm::vec3(model * glm::vec4(m->centre, 1.0f));
        c.radius = m->radius * std::max({s.x, s.y, s.z});
        c.closed = closed;
        casters.push_back(c);
    };
    for (MeshRenderer* r : d.shadowCasters) add(meshOf(*r), modelOf(r->transform()), closedMeshOf(*r));
    if (d.scene) {
        const std::vector<BoneShape*>& bones = bonesOf(*d.scene);
        std::string shape;
        for (BoneShape* b : bones) {
            // Unlike batchBones(), this does not test `drawn`: a bone shape that is itself hidden
            // still casts a shadow.
            if (!b->isActiveAndEnabled()) continue;
            const glm::mat4 model = boneModel(*b, shape);
            add(dev.mesh(shape), model, true);
        }
    }
    shadow.setCountFragments(countShadowFragments);
    // On failure the flag goes off, so the following setCommon() calls shade without a map instead
    // of sampling one that was not drawn.
    if (!shadow.draw(dev, depthProg, casters)) shadowsThisCamera = false;
    dev.stats.shadowCasters = shadow.castersDrawn();
    dev.stats.shadowMapRedrawn = shadow.redrawnLastTime();
    dev.stats.shadowFragments = shadow.lastFragments();
    // The opaque step draws into whatever is bound, so the camera's target and viewport are
    // restored after the shadow pass.
    bindTarget(cameraTarget, cameraW, cameraH);
}

void Renderer::Impl::drawOpaques(const RenderingData& d) {
    setCommon(d, true, DrawDevice::Opaque);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Nearest first, so that the depth test spares what lies behind: the characters (close to
    // the camera in both views), then the meshes front to back, then terrains.
    if (d.scene) {
        const std::vector<SkinnedMeshRenderer*> bodies = SkinnedMeshDrawer::collect(*d.scene, maskOf(d));
        if (!bodies.empty()) {
            setCommon(d, true, DrawDevice::Skinned);
            skinned.draw(dev, bodies);
            // The skinned program has been in use, so the opaque one is selected again and given
            // its uniforms.
            setCommon(d, true, DrawDevice::Opaque);
        }
    }
    glm::vec4 planes[6];
    {
        // The same six planes setupCamera() derives; it does not keep them in the RenderingData,
        // and the bones need them.
        const glm::mat4& m = d.viewProjection;
        for (int i = 0; i < 3; ++i) {
            const glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
            planes[i * 2] = w + row;
            planes[i * 2 + 1] = w - row;
        }
        for (glm::vec4& p : planes) p /= std::max(1e-6f, glm::length(glm::vec3(p)));
    }
    if (d.scene) batchBones(*d.scene, maskOf(d), planes);
    DrawingSettings ds;
    FilteringSettings fs;
    for (MeshRenderer* r : RenderContext::select(d, ds, fs)) {
        // The default settings select all render queues, so transparent renderers arrive here too.
        // They are left to drawTransparents(), which skips the opaque ones in turn.
        if (r->transparent) continue;
        BatchKey key;
        key.mesh = meshOf(*r);
        if (!key.mesh) continue;
        key.mode = r->unlit ? DrawDevice::Unlit : DrawDevice::Lit;
        key.tex = dev.textureFor(r->texture);
        if (!r->model.empty() && r->texture.empty())
            if (ModelMesh* mm = modelMesh(*r)) key.tex = mm->texture;
        key.texScale = std::isfinite(r->textureScale) ? r->textureScale : 1.0f;
        const glm::mat4 model = modelOf(r->transform());
        key.cull = cullOf(closedMeshOf(*r), model);
        key.group = 1;
        addToBatch(key, model, r->color.rgba);
    }
    // Bones were added first, so their batches are drawn ahead of the meshes. The colour and depth
    // results do not depend on it; it only saves shading.
    drawBatches();
    // Left off for the steps that follow: terrain, sky and transparent meshes are drawn without
    // culling.
    glDisable(GL_CULL_FACE);
    if (d.scene) drawTerrains(*d.scene, maskOf(d));
}

void Renderer::Impl::drawSky(const RenderingData& d) {
    // After the opaques, on the far plane: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    // With LESS, a sky at the far plane would fail against the cleared depth, which has the same
    // value; LEQUAL lets it through.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProg);
    // Takes screen positions back to world space, from which the sky's view direction can be
    // found.
    const glm::mat4 inv = glm::inverse(d.viewProjection);
    glUniformMatrix4fv(skyU.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyU.camPos, 1, glm::value_ptr(d.cameraPosition));
    glUniform3fv(skyU.top, 1, glm::value_ptr(look.top));
    glUniform3fv(skyU.horizon, 1, glm::value_ptr(look.horizon));
    // With fog on, the part below the horizon takes the fog colour, so distant ground that has
    // faded into fog meets the same colour behind it.
    const glm::vec3 below = look.fog ? look.fogColor : look.ground;
    glUniform3fv(skyU.ground, 1, glm::value_ptr(below));
    glUniform3fv(skyU.lightDir, 1, glm::value_ptr(look.lightDir));
    glUniform3fv(skyU.lightColor, 1, glm::value_ptr(look.lightColor));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++dev.stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::drawTransparents(const RenderingData& d) {
    setCommon(d, true, DrawDevice::Blended);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested but not written, so a transparent surface does not hide another one
    // drawn after it.
    glDepthMask(GL_FALSE);
    DrawingSettings ds;
    ds.sorting = SortingCriteria::CommonTransparent;
    FilteringSettings fs;
    for (MeshRenderer* r : RenderContext::select(d, ds, fs)) {
        if (!r->transparent) continue;
        // A true result means the water was drawn with its own program, so the blended one is set
        // up again. On false, the surface is drawn below like other transparent meshes.
        if (r->shader == "water" && water.draw(dev, d, *r, waterLook(true))) {
            setCommon(d, true, DrawDevice::Blended);
            continue;
        }
        drawMeshRenderer(*r, false);
    }
    effects.drawEffects(dev, d);
    effects.drawDebugLines(dev, d);
    // Later clears and opaque drawing need depth writes on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Hashes the inputs of a render-texture picture, for renderCameraTo() to compare with the last
// one. Whatever can change such a picture has to be added here; otherwise the old picture would
// stay on show.
std::uint64_t Renderer::Impl::pictureSignature(const RenderingData& d) {
    // Everything a render-texture camera's picture depends on that can change between frames.
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        // Works byte by byte in the manner of FNV-1a. The order of the values counts, and the
        // unsigned product wraps around on overflow by design.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    };
    add(&d.viewProjection, sizeof d.viewProjection);
    for (const glm::vec3* v : {&look.lightDir, &look.lightColor, &look.top, &look.horizon, &look.ground, &look.fogColor})
        add(v, sizeof *v);
    for (float f : {look.ambient, look.fill, look.fogDensity, look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f})
        add(&f, sizeof f);
    add(&cameraClear, sizeof cameraClear);
    for (MeshRenderer* r : d.visible) {
        const glm::mat4 m = modelOf(r->transform());
        add(&m, sizeof m);
        add(&r->color.rgba, sizeof r->color.rgba);
        add(r->mesh.data(), r->mesh.size());
        add(r->model.data(), r->model.size());
        add(r->texture.data(), r->texture.size());
        // A picture showing another render texture or a pass's texture may change with it.
        if (!r->texture.empty() &&
            (dev.renderTextures.count(r->texture) || RenderPipeline::instance().globalTexture(r->texture) != -2)) {
            // The content of that texture is not hashed, so a fresh number makes the signature
            // differ and the picture is drawn again.
            ++pictureNonce;
            add(&pictureNonce, sizeof pictureNonce);
        }
    }
    if (d.scene) {
        const std::uint64_t bodies = SkinnedMeshDrawer::signature(SkinnedMeshDrawer::collect(*d.scene, maskOf(d)));
        add(&bodies, sizeof bodies);
        const std::vector<BoneShape*>& bones = bonesOf(*d.scene);
        std::string shape;
        for (BoneShape* b : bones) {
            if (!b->isActiveAndEnabled() || !b->drawn || !maskOf(d).contains(b->object().layer())) continue;
            const glm::mat4 m = boneModel(*b, shape);
            add(&m, sizeof m);
        }
        for (Terrain* t : terrainsOf(*d.scene)) {
            // The version stands for the whole height and weight data, which would be far too much
            // to hash in each frame.
            const int v = t->version();
            add(&v, sizeof v);
        }
    }
    return h;
}

// Draws one camera into the window rectangle x, y, w, h (toScreen) or into `target`. A screen
// camera may take a detour through sceneTarget and a composite pass; a render-texture camera may
// return without drawing.
void Renderer::Impl::renderCameraTo(Scene& scene, const Camera& cam, GlTarget* target, int x, int y, int w, int h,
                                    bool toScreen) {
    RenderingData d;
    RenderPipeline::setupCamera(scene, cam, w, h, d);
    // Set between the two calls because buildLook() decides on shadows by it.
    d.toScreen = toScreen;
    buildLook(scene, d);
    cameraClear = cam.clearColor.rgba;
    RenderSystem* rs = scene.findSystem<RenderSystem>();
    const DepthOfField* dof = rs ? rs->activeDepthOfField() : nullptr;
    const bool useDof = toScreen && dof && RenderSettings::postEffectsEnabled();
    // Grading is part of what the game shows (the low-health picture), so it runs at every quality.
    const ColorAdjustments* grade = toScreen && rs ? rs->activeColorAdjustments() : nullptr;
    const float scale = RenderSettings::resolutionScale();
    // The scene goes through an off-screen target only when depth of field, grading or a lower
    // resolution needs a full-screen pass to reach the screen; otherwise it is drawn straight onto it.
    const bool post = toScreen && (useDof || grade || scale < 1.0f);
    cameraX = cameraY = 0;
    if (post) {
        // At scale 0.85, a 1280 x 720 window gives a 1088 x 612 target. The floor of 1 keeps a
        // tiny window from asking for an empty one.
        const int sw = std::max(1, int(float(w) * scale)), sh = std::max(1, int(float(h) * scale));
        if (!sceneTarget.make(sw, sh, true, true)) return;
        cameraTarget = &sceneTarget;
        cameraW = sw;
        cameraH = sh;
        // Changed after the projection was built, so the aspect stays that of the window, while
        // the passes are told the real size of their target.
        d.width = sw;
        d.height = sh;
    } else if (toScreen) {
        // Null selects the default framebuffer, and x and y place the camera's rectangle in it.
        cameraTarget = nullptr;
        cameraX = x;
        cameraY = y;
        cameraW = w;
        cameraH = h;
    } else {
        cameraTarget = target;
        cameraW = w;
        cameraH = h;
        // A render texture is drawn again only when something in its picture changed (pass
        // features may draw anything, so with one active it is always drawn).
        bool features = false;
        for (const auto& f : RenderPipeline::instance().features()) features = features || f->isActive;
        const std::uint64_t sig = pictureSignature(d);
        auto it = keptPictures.find(cam.targetTexture);
        // A matching signature means the texture already holds this picture, so the whole frame of
        // this camera is skipped and counted as kept.
        if (!features && it != keptPictures.end() && it->second == sig) {
            ++dev.stats.camerasKept;
            return;
        }
        keptPictures[cam.targetTexture] = sig;
    }
    RenderPipeline::instance().renderCamera(*this, d);
    ++dev.stats.cameras;
    if (!post) return;
    // Composite onto the screen (scaled up), with depth of field when a volume asks for it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    // The full-screen triangle must not be rejected by depth, nor blended with what the window
    // held before.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(postProg);
    glActiveTexture(GL_TEXTURE1);
    // Depth goes on unit 1 and colour on unit 0, matching the sampler uniforms set below.
    glBindTexture(GL_TEXTURE_2D, sceneTarget.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
    glUniform1i(postU.scene, 0);
    glUniform1i(postU.depth, 1);
    glUniform1i(postU.dof, useDof ? 1 : 0);
    glUniform1f(postU.saturation, grade ? std::clamp(grade->saturation, 0.0f, 1.0f) : 1.0f);
    glUniform1f(postU.near, std::max(0.001f, cam.nearClip));
    glUniform1f(postU.far, std::max(cam.nearClip * 2.0f, cam.farClip));
    if (useDof) {
        glUniform1f(postU.focus, std::max(0.01f, dof->focusDistance));
        glUniform1f(postU.range, std::max(0.01f, dof->focusRange));
        // The radius follows the target's width, so the blur covers the same share of the picture
        // at any resolution: blurRadius 4 gives 6 at width 1280 and 5.1 at 1088.
        glUniform1f(postU.radius,
                    std::clamp(dof->blurRadius, 0.0f, 16.0f) * float(cameraW) / 1280.0f * 1.5f);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++dev.stats.drawCalls;
    // Restored for the next camera and the UI, which start from the usual state.
    glEnable(GL_DEPTH_TEST);
}

Renderer::Renderer() : mImpl(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    // RenderSystem keeps a plain pointer, which would dangle once this object is gone. Another
    // renderer set in the meantime is left alone.
    if (RenderSystem::activeRenderer() == this) RenderSystem::setActiveRenderer(nullptr, 0, 0);
}

// A second call on a running renderer does nothing. After a failure, the parts already made are
// freed, so init() can be tried again.
bool Renderer::init() {
    if (mImpl->ready) return true;
    if (!mImpl->init()) {
        Log::write("render: the renderer could not start");
        mImpl->shutdown();
        return false;
    }
    return true;
}

void Renderer::shutdown() { mImpl->shutdown(); }
bool Renderer::ready() const { return mImpl->ready; }
// Refers to the live counters, which renderScene() resets at its start; copy them to keep a
// frame's values.
const Renderer::Stats& Renderer::stats() const { return mImpl->dev.stats; }
void Renderer::setCountShadowFragments(bool on) { mImpl->countShadowFragments = on; }

std::string Renderer::deviceName() const {
    if (!mImpl->ready) return "";
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

void Renderer::debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    // One sum tests six numbers, since a NaN or an infinity in any of them carries through to the
    // result.
    if (!std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z)) return;
    mImpl->effects.addLine(from, to, color);
}

// Draws a whole frame into a window of width x height pixels. The scene may be null: the window is
// then filled with the default horizon colour and the UI is still drawn.
void Renderer::renderScene(Scene* scene, int width, int height) {
    Impl& im = *mImpl;
    im.dev.stats = Stats{};
    if (!im.ready || width <= 0 || height <= 0) {
        // Lines are dropped even when nothing can be drawn; otherwise they would pile up frame
        // after frame.
        im.effects.clearLines();
        return;
    }
    glDisable(GL_CULL_FACE);
    std::vector<Camera*>& cams = im.cameras;
    cams.clear();
    // The list is copied into `cams`, so the sort by depth below leaves the scene's own list in
    // its order.
    if (scene)
        if (const auto* set = scene->findSystem<EnabledSet<Camera, true>>()) cams = set->items();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Render-texture cameras first, so that screen cameras and the UI can show their pictures.
    for (Camera* c : cams) {
        if (c->targetTexture.empty()) continue;
        int tw = 512, th = 512;
        // size() returns false for an undeclared name, which is then declared with the 512 x 512
        // set above.
        if (!RenderTexture::size(c->targetTexture, tw, th)) RenderTexture::declare(c->targetTexture, tw, th);
        // A picture the HUD shows smaller than its declared size (the minimap) is drawn at the
        // size it is shown at, keeping its shape: more pixels would only be filtered away.
        if (auto shown = im.dev.renderTexturesShown.find(c->targetTexture); shown != im.dev.renderTexturesShown.end()) {
            // Takes the larger of the two ratios, so neither side is drawn too small: 512 x 512
            // shown at 200 x 150 gives k = 0.39 and a 200 x 200 picture. The cap of 1 stops it
            // from growing beyond the declared size.
            const float k = std::min(1.0f, std::max(shown->second.x / float(tw), shown->second.y / float(th)));
            tw = std::max(16, int(std::ceil(float(tw) * k)));
            th = std::max(16, int(std::ceil(float(th) * k)));
        }
        GlTarget& t = im.dev.renderTextures[c->targetTexture];
        // Resizing loses the old picture, so its signature goes first; an unchanged scene would
        // otherwise be taken as already drawn.
        if (t.width != tw || t.height != th) im.keptPictures.erase(c->targetTexture);
        if (!t.make(tw, th, true, true)) continue;
        im.renderCameraTo(*scene, *c, &t, 0, 0, tw, th, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    bool any = false;
    for (Camera* c : cams) {
        if (!c->targetTexture.empty()) continue;
        const glm::vec4 v = glm::clamp(c->viewport, glm::vec4(0.0f), glm::vec4(1.0f));
        // The viewport is in fractions of the window, with y counted from the bottom as in OpenGL.
        // (0.5, 0, 0.5, 1) in 1280 x 720 is the right half: x 640, width 640, height 720.
        const int x = int(v.x * float(width)), y = int(v.y * float(height));
        const int w = int(v.z * float(width)), h = int(v.w * float(height));
        if (w <= 0 || h <= 0) continue;
        // The whole window is cleared once, before the first camera, so areas that no viewport
        // covers are black. Clearing for each camera would erase the earlier ones.
        if (!any) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        any = true;
        im.renderCameraTo(*scene, *c, nullptr, x, y, w, h, true);
    }
    if (!any) {
        // No camera: sky colour only.
        const glm::vec3 c = RenderSettings::skyHorizon;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(c.x, c.y, c.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Cleared after the last camera, so the cameras of one frame show the same debug lines and the
    // next frame starts with none.
    im.effects.clearLines();
    // Drawn last, over the cameras' pictures and after the render textures it may show.
    im.ui.draw(im.dev, scene, width, height);
    glBindVertexArray(0);
}

// Reports the size actually allocated, which may be below the declared one. On false, width and
// height are left as they were.
bool Renderer::renderTextureSize(const std::string& name, int& width, int& height) const {
    auto it = mImpl->dev.renderTextures.find(name);
    if (it == mImpl->dev.renderTextures.end() || !it->second.fbo) return false;
    width = it->second.width;
    height = it->second.height;
    return true;
}

// Reads the window's picture as RGBA rows from top to bottom. Call it before the window swaps its
// buffers, after which the back buffer's content is undefined.
bool Renderer::readPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!mImpl->ready || width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, as the size of `raw` assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    // OpenGL returns the bottom row first, so the rows are reversed: with height 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[std::size_t(height - 1 - y) * row], row, &rgba[std::size_t(y) * row]);
    return true;
}

// Reads the target published under a global texture name, flipped like readPixels(). False when
// the name is unknown or its target was never made. Released targets can still be read, because
// releaseTarget() keeps them.
bool Renderer::readGlobalTexture(const std::string& name, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!mImpl->ready) return false;
    const int id = RenderPipeline::instance().globalTexture(name);
    auto it = mImpl->dev.temporaries.find(id);
    if (id == -2 || it == mImpl->dev.temporaries.end() || !it->second.fbo) return false;
    const GlTarget& t = it->second;
    width = t.width;
    height = t.height;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // Binds the window's framebuffer again, so later calls do not go to the temporary target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[std::size_t(height - 1 - y) * row], row, &rgba[std::size_t(y) * row]);
    return true;
}

} // namespace sl
