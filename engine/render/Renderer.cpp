/*
 * Draws a scene with OpenGL 3.3. In a frame, cameras with a target texture are drawn first, then
 * the screen cameras, then the UI on top of the window. For a camera, renderCameraTo() works out
 * the light, picks the target and passes the backend to RenderPipeline, which calls back for the
 * sky, shadow, opaque and transparent steps; a screen camera goes into an off-screen target that
 * is then copied to its viewport. The steps share GL state and the current camera's fields in
 * Impl, so setCommon() must run before draw(). The GL calls need a current context.
 */
#include "engine/render/Renderer.h"

#include "engine/anim/BoneShape.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureGenerator.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

namespace sl {

namespace {

// The normal is turned by the model matrix alone, without an inverse transpose, so it tilts under
// uneven scale. The fragment shader uses it only to pick the side a face looks to. vLight is the
// point in the light's clip space, for the shadow lookup.
const char* kMainVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUV = aUV;
    vColor = aColor;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Lighting uses the flat face normal from screen derivatives, flipped to the side of the vertex
// normal. In mode 3 the vertex colour holds four layer weights, scaled to sum to 1: (1, 1, 0, 0)
// mixes the first two layers half and half. A point outside the shadow map counts as lit; inside
// it nine depth tests are averaged, so three blocked taps leave 6/9 of the sunlight. Fog keeps
// exp(-(density * distance)^2) of the colour: at density 0.006 and 100 metres that is exp(-0.36),
// about 70 percent.
const char* kMainFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vLight;
out vec4 oColor;
uniform int uMode;          // 0 lit, 1 unlit, 2 text (alpha from red), 3 terrain
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform float uTexScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform sampler2D uShadowMap;
uniform int uShadows;
uniform vec3 uLayerColor[4];
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float shadowAt(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
    float bias = max(0.0015, 0.005 * (1.0 - max(0.0, dot(n, -uLightDir))));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += (p.z - bias > texture(uShadowMap, p.xy + vec2(x, y) * texel).r) ? 0.0 : 1.0;
    return s / 9.0;
}
void main() {
    vec4 base = uColor * vColor;
    if (uMode == 3) {
        vec4 w = vColor;
        w /= max(1e-4, w.x + w.y + w.z + w.w);
        vec3 c = uLayerColor[0] * w.x + uLayerColor[1] * w.y + uLayerColor[2] * w.z + uLayerColor[3] * w.w;
        c *= 0.9 + 0.2 * hash(floor(vWorld.xz * 2.0));
        base = vec4(c, 1.0) * uColor;
    }
    if (uUseTex == 1) {
        vec4 t = texture(uTex, vUV * uTexScale);
        if (uMode == 2) base.a *= t.r; else base *= t;
    }
    if (base.a <= 0.002) discard;
    vec3 col = base.rgb;
    if (uMode == 0 || uMode == 3) {
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, vNormal) < 0.0) n = -n;
        float diff = max(0.0, dot(n, -uLightDir));
        float sh = uShadows == 1 ? shadowAt(n) : 1.0;
        vec3 sky = mix(vec3(0.75, 0.8, 0.9), vec3(1.0), 0.5 + 0.5 * n.y);
        col = base.rgb * (uAmbient * sky + uLightColor * diff * sh);
    }
    if (uFog == 1) {
        float d = length(vWorld - uCamPos);
        float f = clamp(exp(-pow(uFogDensity * d, 2.0)), 0.0, 1.0);
        col = mix(uFogColor, col, f);
    }
    oColor = vec4(col, base.a);
}
)";

// Makes one triangle from gl_VertexID alone: (-1, -1), (3, -1) and (-1, 3). It covers the whole
// -1..1 square and the rest is clipped. No vertex buffer is read, but a core profile still needs a
// vertex array bound, hence emptyVao.
const char* kFullVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to world space and the camera position subtracted to
// get the view direction. Above the horizon the colour runs to the top colour; below it the ground
// colour is reached at dir.y = -0.25, where -dir.y * 4 is 1. The two powers add a small sharp sun
// disc and a wide glow round it.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
out vec4 oColor;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(1.0, -dir.y * 4.0));
    float s = max(0.0, dot(dir, -uLightDir));
    c += uLightColor * (pow(s, 900.0) * 0.9 + pow(s, 12.0) * 0.12);
    oColor = vec4(c, 1.0);
}
)";

// linearDepth() undoes the perspective depth curve: a stored 0 gives uNear and a stored 1 gives
// uFar. Blur starts half a range away from the focus distance and is full at one and a half
// ranges: with focus 10 and range 4, depth 14 gives (4 - 2) / 4 = 0.5 of the radius and depth 16
// all of it. Pixels with 0.3 texels of blur or less skip the loop; others are averaged with 16
// taps on a spiral, whose square-root radius spreads them evenly over the disc.
const char* kPostFs = R"(#version 330 core
in vec2 vNdc;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform int uDof;
uniform float uNear;
uniform float uFar;
uniform float uFocus;
uniform float uRange;
uniform float uRadius;
float linearDepth(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    return (2.0 * uNear * uFar) / (uFar + uNear - z * (uFar - uNear));
}
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec4 c = texture(uScene, uv);
    if (uDof == 1) {
        float d = linearDepth(uv);
        float coc = clamp((abs(d - uFocus) - uRange * 0.5) / max(0.01, uRange), 0.0, 1.0) * uRadius;
        if (coc > 0.3) {
            vec2 texel = 1.0 / vec2(textureSize(uScene, 0));
            vec4 sum = c;
            float wsum = 1.0;
            for (int i = 0; i < 16; ++i) {
                float a = float(i) * 2.39996;
                float r = sqrt(float(i) / 16.0 + 0.03) * coc;
                vec2 o = vec2(cos(a), sin(a)) * r * texel;
                sum += texture(uScene, uv + o);
                wsum += 1.0;
            }
            c = sum / wsum;
        }
    }
    oColor = vec4(c.rgb, 1.0);
}
)";

// Used with the light's matrix in the shadow pass. Only the position matters, so the other vertex
// attributes are not declared.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Returns 0 after logging the driver's message when the source is rejected; otherwise the caller
// owns the shader and must delete it.
GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::write(std::string("render: shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs) {
    // Both stages are compiled before the test, so one run logs the errors of both.
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::write(std::string("render: shaders did not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A mesh on the GPU. It has no destructor: its holder calls release() while the context is
// current, and a copy would share the same GL names. An upload without indices leaves count at 0,
// which Impl::draw() takes as nothing to draw.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::size_t capacityV = 0, capacityI = 0;

    void upload(const MeshData& m, bool dynamic) {
        // The vertex array keeps the attribute layout and the index buffer binding, so both are
        // set once and later draws bind only the array. It must be bound before the index buffer,
        // since that binding is stored in it.
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // glBufferData replaces the whole store, so a mesh may grow or shrink from one upload to
        // the next.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                     dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                     dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        count = GLsizei(m.indices.size());
    }
    void release() {
        if (vao) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
        vao = vbo = ibo = 0;
        count = 0;
    }
};

// An off-screen framebuffer with a colour texture and, on request, a depth texture. make() can be
// called before every use: with the same size and depth choice it keeps the objects and their
// contents. Like GpuMesh it is freed only by release().
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool hasDepth = false;
    bool depthTexture = false;

    bool make(int w, int h, bool withDepth, bool linear, bool depthAsTexture) {
        if (fbo && w == width && h == height && withDepth == hasDepth) return true;
        release();
        width = w;
        height = h;
        hasDepth = withDepth;
        depthTexture = depthAsTexture;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Neither filter uses mipmaps, because only level 0 is given; GL's default minifying
        // filter would leave the texture incomplete.
        const GLint f = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenTextures(1, &depth);
            glBindTexture(GL_TEXTURE_2D, depth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        }
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Leaves the default framebuffer bound, so a caller has to bind its target again before
        // drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::write("render: an off-screen target could not be made (" + std::to_string(w) + "x" + std::to_string(h) + ")");
            // Goes back to fbo 0, so the next make() tries again and setTarget() can tell that the
            // target is missing.
            release();
        }
        return ok;
    }
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteTextures(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
};

// Uniform locations in the main program. Impl::init() fills them by position, so the order here
// and there must stay the same. A uniform the driver dropped has location -1, which the glUniform
// calls ignore.
struct Uniforms {
    GLint model, viewProj, lightViewProj, mode, color, tex, useTex, texScale, lightDir, lightColor, ambient, fog,
        fogColor, fogDensity, camPos, shadowMap, shadows, layerColor;
};

glm::vec3 safeColor(const glm::vec3& c) { return glm::clamp(c, glm::vec3(0.0f), glm::vec3(8.0f)); }

} // namespace

// The GL side of the renderer, and the backend that RenderPipeline calls for the steps of a
// camera. The per-camera fields (light, target, size, clear colour) are written by
// renderCameraTo() and buildLightAndShadow() before the pipeline runs and hold until the next
// camera.
struct Renderer::Impl : RenderBackend {
    bool ready = false;
    GLuint mainProg = 0, skyProg = 0, postProg = 0, depthProg = 0;
    Uniforms u{};
    GLuint emptyVao = 0;
    std::map<std::string, GpuMesh> primitives;
    std::map<std::string, GLuint> textures;
    GLuint whiteTex = 0;
    GLuint fontTex = 0;
    Font font;
    // Scratch mesh shared by particles, trails, 3D text, debug lines and the UI. An upload
    // replaces its contents, so a batch has to be drawn before the next one is uploaded.
    GpuMesh stream;
    // The uploaded height field of one terrain, with the version and sample count it was built
    // from; a change in either makes drawTerrains() rebuild it.
    struct TerrainMesh {
        GpuMesh mesh;
        int version = -1;
        std::size_t samples = 0;
        bool seen = false;
    };
    std::map<const Terrain*, TerrainMesh> terrains;
    std::map<std::string, Target> renderTextures;
    std::map<int, Target> temporaries;
    Target sceneTarget;
    // Only the framebuffer and depth texture are used; drawShadows() makes them on first need.
    Target shadowMap;
    bool shadowsThisCamera = false;
    glm::mat4 lightViewProj{1.0f};
    glm::vec3 lightDir{0.35f, -0.8f, 0.45f};
    glm::vec3 lightColor{1.0f};
    float ambient = 0.35f;
    // The camera being drawn.
    Target* cameraTarget = nullptr; // null = default framebuffer
    // Size in pixels of what the camera draws into, which for a screen camera is the scaled
    // off-screen size, not the viewport.
    int cameraW = 0, cameraH = 0;
    glm::vec4 cameraClear{0.5f, 0.6f, 0.8f, 1.0f};
    // Two lists of equal length: entry i of lineColors belongs to entry i of lineEnds.
    std::vector<std::pair<glm::vec3, glm::vec3>> lineEnds;
    std::vector<glm::vec4> lineColors;
    Stats stats;

    bool init();
    void shutdown();
    GLuint textureFor(const std::string& name);
    // Sets the viewport along with the framebuffer, because binding one does not change it.
    void bindTarget(Target* t, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, t ? t->fbo : 0);
        glViewport(0, 0, w, h);
    }
    // Makes the main program current and loads what stays the same over a camera's draws; draw()
    // sets only per-object values and relies on this. It is called at the start of each step,
    // since the sky and shadow steps leave another program bound.
    void setCommon(const RenderingData& d, bool fog) {
        glUseProgram(mainProg);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(d.viewProjection));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3fv(u.lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lightColor));
        glUniform1f(u.ambient, ambient);
        glUniform1i(u.fog, fog && RenderSettings::fog ? 1 : 0);
        glUniform3fv(u.fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
        glUniform1f(u.fogDensity, std::max(0.0f, RenderSettings::fogDensity));
        glUniform3fv(u.camPos, 1, glm::value_ptr(d.cameraPosition));
        glUniform1i(u.tex, 0);
        glUniform1i(u.shadowMap, 1);
        glUniform1i(u.shadows, shadowsThisCamera ? 1 : 0);
        glActiveTexture(GL_TEXTURE1);
        // Without shadows the white texture fills unit 1, so the sampler still has a complete
        // texture.
        glBindTexture(GL_TEXTURE_2D, shadowsThisCamera ? shadowMap.depth : whiteTex);
        // draw() binds to whichever unit is active, so unit 0 must be active again.
        glActiveTexture(GL_TEXTURE0);
    }
    // Draws with the main program, which must be current. Texture 0 means plain colour: uUseTex
    // goes to 0 and the white texture is bound in its place.
    void draw(GpuMesh& m, const glm::mat4& model, const glm::vec4& color, int mode, GLuint tex, float texScale) {
        if (!m.count) return;
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(u.color, 1, glm::value_ptr(color));
        glUniform1i(u.mode, mode);
        glUniform1i(u.useTex, tex ? 1 : 0);
        glUniform1f(u.texScale, texScale);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += m.count / 3;
    }
    static LayerMask maskOf(const RenderingData& d) { return d.camera ? d.camera->cullingMask : LayerMask::all(); }
    static glm::mat4 modelOf(const Transform& t) { return t.localToWorldMatrix(); }
    // Finds only the shapes registered by init(); other names give nullptr.
    GpuMesh* mesh(const std::string& name) {
        auto it = primitives.find(name);
        return it == primitives.end() ? nullptr : &it->second;
    }

    // Scene drawing helpers.
    void drawMeshRenderer(const MeshRenderer& r) {
        GpuMesh* m = mesh(r.mesh);
        if (!m) return;
        const int mode = r.unlit ? 1 : 0;
        draw(*m, modelOf(r.transform()), r.color.rgba, mode, textureFor(r.texture),
             std::isfinite(r.textureScale) ? r.textureScale : 1.0f);
    }
    void drawBones(Scene& scene, LayerMask mask, bool depthOnly);
    void drawTerrains(Scene& scene, LayerMask mask, bool depthOnly);
    void buildLightAndShadow(Scene& scene, const RenderingData& d);
    void drawParticlesTrailsText(const RenderingData& d);
    void drawUi(Scene* scene, int w, int h);
    void drawDebugLines(const RenderingData& d);
    void renderCameraTo(Scene& scene, const Camera& cam, Target* target, int x, int y, int w, int h, bool toScreen);

    // RenderBackend.
    void beginCamera(const RenderingData& d) override;
    void drawShadows(const RenderingData& d) override;
    void drawOpaques(const RenderingData& d) override;
    void drawTransparents(const RenderingData& d) override;
    void endCamera(const RenderingData&) override {}
    // Asking again with the same size and depth choice reuses the target left from before. A
    // target that could not be made keeps fbo 0, and setTarget() then falls back.
    void allocateTarget(int id, const RenderTargetDesc& desc) override {
        temporaries[id].make(desc.width, desc.height, desc.depth, desc.filter == FilterMode::Bilinear, false);
    }
    void releaseTarget(int) override {
        // Temporary targets stay allocated for reuse, so a global texture that names one keeps
        // showing its last contents.
    }
    // Binds a temporary target at its own size, or the camera's target. An id that was never
    // allocated, or whose target failed, also goes to the camera's target. The clear flags are
    // bits, so All (3) clears both colour and depth.
    void setTarget(int id, ClearFlag clear, const glm::vec4& color) override {
        Target* t = nullptr;
        int w = cameraW, h = cameraH;
        if (id == kCameraTarget) {
            t = cameraTarget;
        } else if (auto it = temporaries.find(id); it != temporaries.end() && it->second.fbo) {
            t = &it->second;
            w = t->width;
            h = t->height;
        } else {
            t = cameraTarget;
        }
        bindTarget(t, w, h);
        GLbitfield bits = 0;
        if (int(clear) & int(ClearFlag::Color)) {
            glClearColor(color.x, color.y, color.z, color.w);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (int(clear) & int(ClearFlag::Depth)) {
            // glClear leaves depth untouched while depth writes are off, so they are turned on
            // first.
            glDepthMask(GL_TRUE);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (bits) glClear(bits);
    }
    // Draws the renderers as flat, untextured, unfogged shapes with blending. With the depth test
    // off nothing hides them and they write no depth. Blending and the depth test are put back for
    // the step that follows.
    void drawRendererList(const RenderingData& d, const std::vector<MeshRenderer*>& list) override {
        setCommon(d, false);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        for (MeshRenderer* r : list)
            if (GpuMesh* m = mesh(r->mesh)) draw(*m, modelOf(r->transform()), r->color.rgba, 1, 0, 1.0f);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
    // Nothing to bind here: textureFor() asks the pipeline for the published target when a name is
    // drawn.
    void setGlobalTexture(int, int) override {}
};

// Needs a current context. Builds the four programs, the basic shapes, the white texture and the
// font atlas. A shader failure returns false; a font that does not load is accepted, and the text
// code then draws nothing.
bool Renderer::Impl::init() {
    mainProg = link(kMainVs, kMainFs);
    skyProg = link(kFullVs, kSkyFs);
    postProg = link(kFullVs, kPostFs);
    depthProg = link(kDepthVs, kDepthFs);
    if (!mainProg || !skyProg || !postProg || !depthProg) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(mainProg, n); };
    u = Uniforms{loc("uModel"),    loc("uViewProj"),  loc("uLightViewProj"), loc("uMode"),    loc("uColor"),
                 loc("uTex"),      loc("uUseTex"),    loc("uTexScale"),      loc("uLightDir"), loc("uLightColor"),
                 loc("uAmbient"),  loc("uFog"),       loc("uFogColor"),      loc("uFogDensity"), loc("uCamPos"),
                 loc("uShadowMap"), loc("uShadows"),  loc("uLayerColor")};
    glGenVertexArrays(1, &emptyVao);
    for (const char* n : {"box", "sphere", "capsule", "cylinder", "plane"}) {
        MeshData m;
        MeshBuilder::primitive(n, m);
        primitives[n].upload(m, false);
    }
    {
        MeshData quad;
        quad.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}, glm::vec4(1)},
                         {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}, glm::vec4(1)},
                         {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}, glm::vec4(1)},
                         {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}, glm::vec4(1)}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        primitives["quad"].upload(quad, false);
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (font.load(Font::defaultPath(), 48.0f)) {
        glGenTextures(1, &fontTex);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        // The atlas has one byte per pixel. With GL's default alignment of 4, a row whose width is
        // not a multiple of 4 would be read as if padded; the default is put back for later
        // uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    ready = true;
    return true;
}

// Deletes GL objects, so the context must still be current. Containers are emptied and names
// zeroed, so a second call returns at once and init() can build everything again.
void Renderer::Impl::shutdown() {
    if (!ready) return;
    for (auto& [n, m] : primitives) m.release();
    primitives.clear();
    for (auto& [t, m] : terrains) m.mesh.release();
    terrains.clear();
    stream.release();
    for (auto& [n, t] : textures) glDeleteTextures(1, &t);
    textures.clear();
    if (whiteTex) glDeleteTextures(1, &whiteTex);
    if (fontTex) glDeleteTextures(1, &fontTex);
    whiteTex = fontTex = 0;
    for (auto& [n, t] : renderTextures) t.release();
    renderTextures.clear();
    for (auto& [n, t] : temporaries) t.release();
    temporaries.clear();
    sceneTarget.release();
    if (shadowMap.fbo) glDeleteFramebuffers(1, &shadowMap.fbo);
    if (shadowMap.depth) glDeleteTextures(1, &shadowMap.depth);
    shadowMap = Target{};
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    emptyVao = 0;
    for (GLuint p : {mainProg, skyProg, postProg, depthProg})
        if (p) glDeleteProgram(p);
    mainProg = skyProg = postProg = depthProg = 0;
    ready = false;
}

// Resolves a name in a fixed order: camera render textures, targets published by passes, pictures
// already generated, and at last a newly generated one. Returns 0, drawn as plain colour, for an
// empty or unknown name. Because render textures are looked up first, a name remembered as none
// still shows its picture once a camera has drawn to it.
GLuint Renderer::Impl::textureFor(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = renderTextures.find(name); it != renderTextures.end()) return it->second.color;
    const int global = RenderPipeline::instance().globalTexture(name);
    // -2 means nothing is published under this name. A published name whose target was never
    // allocated gives 0 and does not fall through to a generated picture.
    if (global != -2) {
        auto it = temporaries.find(global);
        return it != temporaries.end() ? it->second.color : 0;
    }
    if (auto it = textures.find(name); it != textures.end()) return it->second;
    std::vector<std::uint8_t> px;
    GLuint t = 0;
    if (TextureGenerator::make(name, 64, px)) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else if (!RenderTexture::exists(name)) {
        // A declared render texture that no camera has drawn yet is not reported as missing.
        Log::write("render: no texture named '" + name + "'");
    }
    textures[name] = t; // unknown names are remembered as none, logged once
    return t;
}

// Chooses the camera's light and decides whether it gets shadows. It runs before the pipeline, as
// the sky, the shadow pass and setCommon() read its results. Each active root is asked for a
// light, and the first answer that is enabled becomes the sun; without a sun a fixed warm default
// is used.
void Renderer::Impl::buildLightAndShadow(Scene& scene, const RenderingData& d) {
    Light* sun = nullptr;
    for (SceneObject* root : scene.roots()) {
        if (!root->activeInHierarchy()) continue;
        if ((sun = root->getComponentInChildren<Light>()) && sun->isActiveAndEnabled()) break;
        // Forgets a disabled light, so that it is not taken for the sun when the loop ends.
        sun = nullptr;
    }
    if (sun) {
        lightDir = glm::normalize(sun->transform().forward());
        // Non-finite settings fall back to 1 here and to 0.35 for the ambient part, since a NaN
        // would spread over all lit surfaces.
        const float k = std::isfinite(sun->intensity) ? std::clamp(sun->intensity, 0.0f, 8.0f) : 1.0f;
        lightColor = safeColor(glm::vec3(sun->color.rgba)) * k;
        ambient = std::isfinite(sun->ambient) ? std::clamp(sun->ambient, 0.0f, 1.0f) : 0.35f;
    } else {
        lightDir = glm::normalize(glm::vec3(0.35f, -0.8f, 0.45f));
        lightColor = glm::vec3(1.0f, 0.96f, 0.88f);
        ambient = 0.35f;
    }
    // Shadows need high quality, a sun that allows them (the default light does) and a camera that
    // draws to the screen; render-texture cameras go without.
    shadowsThisCamera = RenderSettings::shadowsEnabled() && (!sun || sun->shadows) && d.toScreen;
    if (!shadowsThisCamera) return;
    // The map covers a 60 x 60 box centred 18 units ahead of the camera. The light's eye is placed
    // 80 units back, so the centre lies at depth 80 of the 1..200 range and casters up to 79 units
    // towards the light are still caught. With 2048 texels a side, a texel covers about 0.03
    // units.
    const glm::vec3 centre = d.cameraPosition + d.cameraForward * 18.0f;
    // With a near-vertical light, world up is almost parallel to the view direction and lookAt
    // would have no usable side axis.
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(centre - lightDir * 80.0f, centre, up);
    // The _NO form gives depth from -1 to 1, which the main shader maps to 0..1 before comparing.
    const glm::mat4 proj = glm::orthoLH_NO(-30.0f, 30.0f, -30.0f, 30.0f, 1.0f, 200.0f);
    lightViewProj = proj * view;
}

// Draws the enabled bones on the masked layers as simple solids. With depthOnly the caller must
// have depthProg current, and only the model matrix is set; otherwise setCommon() must have run.
void Renderer::Impl::drawBones(Scene& scene, LayerMask mask, bool depthOnly) {
    std::vector<BoneShape*> bones;
    for (SceneObject* root : scene.roots()) root->getComponentsInChildren<BoneShape>(bones);
    for (BoneShape* b : bones) {
        if (!b->isActiveAndEnabled() || !mask.contains(b->object().layer())) continue;
        // Other shape names become a box, so mesh() is asked only for shapes made by init() and m
        // needs no null test.
        const std::string& shape = b->shape == "capsule" || b->shape == "sphere" ? b->shape : std::string("box");
        GpuMesh* m = mesh(shape);
        glm::vec3 s = glm::max(b->size, glm::vec3(0.001f));
        // The capsule's height is halved to get its scale: size.y 1.8 gives 0.9. A sphere takes
        // only x, so an uneven size leaves it round.
        if (shape == "capsule") s = glm::vec3(s.x, s.y * 0.5f, s.z);
        if (shape == "sphere") s = glm::vec3(s.x);
        // Read from the right: scale the basic shape, move it to the centre in the bone's own
        // space, then place it in the world.
        const glm::mat4 model = glm::scale(glm::translate(modelOf(b->transform()), b->center), s);
        if (depthOnly) {
            glUniformMatrix4fv(glGetUniformLocation(depthProg, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(m->vao);
            glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
        } else {
            draw(*m, model, b->color.rgba, 0, 0, 1.0f);
        }
    }
}

// Draws each enabled terrain from a mesh cached by its address, rebuilds that mesh when the
// version or the number of heights has changed, and at the end frees the meshes of terrains that
// are gone or disabled.
void Renderer::Impl::drawTerrains(Scene& scene, LayerMask mask, bool depthOnly) {
    std::vector<Terrain*> list;
    for (SceneObject* root : scene.roots()) root->getComponentsInChildren<Terrain>(list);
    for (auto& [t, m] : terrains) m.seen = false;
    static const glm::vec3 defaults[4] = {{0.36f, 0.56f, 0.25f}, {0.5f, 0.48f, 0.45f}, {0.55f, 0.42f, 0.28f}, {0.8f, 0.75f, 0.55f}};
    for (Terrain* t : list) {
        if (!t->isActiveAndEnabled()) continue;
        TerrainMesh& tm = terrains[t];
        // Marked before the layer test, so a terrain this camera does not show keeps its mesh for
        // the others.
        tm.seen = true;
        if (!mask.contains(t->object().layer())) continue;
        const int res = t->heightResolution;
        const std::size_t samples = std::size_t(std::max(0, res)) * std::size_t(std::max(0, res));
        if (tm.version != t->version() || tm.samples != t->heights.size() || !tm.mesh.vao) {
            // Weights stay empty unless the alphamap has exactly resolution x resolution x layers
            // values, which keeps the index below in range.
            std::vector<glm::vec4> weights;
            if (t->alphamapLayers > 0 && t->alphamapResolution > 0 && res >= 2 &&
                t->alphamaps.size() == std::size_t(t->alphamapResolution) * std::size_t(t->alphamapResolution) * std::size_t(t->alphamapLayers)) {
                weights.resize(samples);
                const int ar = t->alphamapResolution, layers = t->alphamapLayers;
                for (int z = 0; z < res; ++z)
                    for (int x = 0; x < res; ++x) {
                        // Picks the alphamap cell for a height sample: with res 129 and ar 64, x =
                        // 128 gives 8192 / 129 = 63, the last cell.
                        const int ax = std::min(ar - 1, x * ar / res), az = std::min(ar - 1, z * ar / res);
                        glm::vec4 w(0.0f);
                        for (int l = 0; l < std::min(4, layers); ++l) {
                            // The layers of one cell lie side by side. Only the first four are
                            // read, as the shader blends four weights; negative and non-finite
                            // ones count as 0.
                            const float v = t->alphamaps[(std::size_t(az) * std::size_t(ar) + std::size_t(ax)) * std::size_t(layers) + std::size_t(l)];
                            w[l] = std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
                        }
                        weights[std::size_t(z) * std::size_t(res) + std::size_t(x)] = w;
                    }
            }
            // Height data that does not form a res x res grid gives an empty mesh, which draws
            // nothing until the terrain changes.
            const MeshData md = t->heights.size() == samples ? MeshBuilder::heightField(t->heights, res, t->size, weights)
                                                             : MeshData{};
            tm.mesh.upload(md, false);
            tm.version = t->version();
            tm.samples = t->heights.size();
        }
        // Only the position is applied; the object's rotation and scale have no effect on the
        // terrain.
        const glm::mat4 model = glm::translate(glm::mat4(1.0f), t->transform().position());
        if (depthOnly) {
            glUniformMatrix4fv(glGetUniformLocation(depthProg, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(tm.mesh.vao);
            glDrawElements(GL_TRIANGLES, tm.mesh.count, GL_UNSIGNED_INT, nullptr);
            continue;
        }
        glm::vec3 colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = std::size_t(i) < t->layerColors.size() ? safeColor(t->layerColors[std::size_t(i)]) : defaults[i];
        glUniform3fv(u.layerColor, 4, glm::value_ptr(colors[0]));
        draw(tm.mesh, model, glm::vec4(1.0f), 3, 0, 1.0f);
    }
    // The keys are only compared, not followed, so an entry whose terrain has been destroyed can
    // be removed here. erase() returns the next element, which keeps the loop valid.
    for (auto it = terrains.begin(); it != terrains.end();) {
        if (!it->second.seen) {
            it->second.mesh.release();
            it = terrains.erase(it);
        } else {
            ++it;
        }
    }
}

// Clears the camera's target and paints the sky over it. Target and depth writes are set again
// first, because earlier passes may have changed them.
void Renderer::Impl::beginCamera(const RenderingData& d) {
    bindTarget(cameraTarget, cameraW, cameraH);
    glDepthMask(GL_TRUE);
    glClearColor(cameraClear.x, cameraClear.y, cameraClear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the depth test off GL writes no depth either, so the sky leaves the buffer at its
    // cleared far value and what is drawn later lies in front.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProg);
    const glm::mat4 inv = glm::inverse(d.viewProjection);
    glUniformMatrix4fv(glGetUniformLocation(skyProg, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(glGetUniformLocation(skyProg, "uCamPos"), 1, glm::value_ptr(d.cameraPosition));
    glUniform3fv(glGetUniformLocation(skyProg, "uTop"), 1, glm::value_ptr(RenderSettings::skyTop));
    glUniform3fv(glGetUniformLocation(skyProg, "uHorizon"), 1, glm::value_ptr(RenderSettings::skyHorizon));
    glUniform3fv(glGetUniformLocation(skyProg, "uGround"), 1, glm::value_ptr(RenderSettings::groundColor));
    glUniform3fv(glGetUniformLocation(skyProg, "uLightDir"), 1, glm::value_ptr(lightDir));
    glUniform3fv(glGetUniformLocation(skyProg, "uLightColor"), 1, glm::value_ptr(lightColor));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

// Renders the casters' depth as seen from the light, relying on beginCamera() having left the
// depth test on. Mesh casters come from the camera's visible list, without transparent ones; bones
// cast whatever their layer, and terrain is not drawn here.
void Renderer::Impl::drawShadows(const RenderingData& d) {
    if (!shadowsThisCamera) return;
    const int size = 2048;
    if (!shadowMap.fbo) {
        glGenFramebuffers(1, &shadowMap.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
        glGenTextures(1, &shadowMap.depth);
        glBindTexture(GL_TEXTURE_2D, shadowMap.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // Nearest, because the shader compares each tap itself; filtered depths would blend near
        // and far surfaces into one that does not exist.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.depth, 0);
        // There is no colour attachment, so colour output and reading are switched off; GL 3.3
        // does not count the framebuffer as complete otherwise.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::write("render: the shadow map could not be made; shadows are off");
            shadowsThisCamera = false;
            bindTarget(cameraTarget, cameraW, cameraH);
            return;
        }
        shadowMap.width = shadowMap.height = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.fbo);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProg);
    glUniformMatrix4fv(glGetUniformLocation(depthProg, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const GLint modelLoc = glGetUniformLocation(depthProg, "uModel");
    for (MeshRenderer* r : d.visible) {
        if (!r->castShadows || r->transparent) continue;
        GpuMesh* m = mesh(r->mesh);
        if (!m) continue;
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(modelOf(r->transform())));
        glBindVertexArray(m->vao);
        glDrawElements(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    if (d.scene) drawBones(*d.scene, LayerMask::all(), true);
    // Later steps draw into whatever is bound, so the camera's target and viewport must come back.
    bindTarget(cameraTarget, cameraW, cameraH);
}

// Draws terrain, solid meshes and bones with depth writes on, so that they can hide what the
// transparent step draws. The transparent flag splits the selected renderers, so each is drawn in
// one of the two steps only.
void Renderer::Impl::drawOpaques(const RenderingData& d) {
    setCommon(d, true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (d.scene) drawTerrains(*d.scene, maskOf(d), false);
    DrawingSettings ds;
    FilteringSettings fs;
    for (MeshRenderer* r : RenderContext::select(d, ds, fs))
        if (!r->transparent) drawMeshRenderer(*r);
    if (d.scene) drawBones(*d.scene, maskOf(d), false);
}

// What is drawn here tests depth but does not write it: it is hidden by opaque surfaces but not by
// other transparent ones, so the later drawn blends over the earlier.
void Renderer::Impl::drawTransparents(const RenderingData& d) {
    setCommon(d, true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawingSettings ds;
    ds.sorting = SortingCriteria::CommonTransparent;
    FilteringSettings fs;
    for (MeshRenderer* r : RenderContext::select(d, ds, fs))
        if (r->transparent) drawMeshRenderer(*r);
    drawParticlesTrailsText(d);
    // The lines come last because they switch the fog uniform off for the rest of the step.
    drawDebugLines(d);
    // Depth writes must be on again, or a later glClear could leave old depth in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds geometry in world space on the CPU and draws it with an identity model matrix, in
// separate batches for the two particle blend modes, the trails and the text. Each object is
// tested for being enabled and on one of the camera's layers.
void Renderer::Impl::drawParticlesTrailsText(const RenderingData& d) {
    if (!d.scene) return;
    // The rotation of the inverse view has the camera's right and up axes in world space as its
    // first two columns.
    const glm::mat3 camRot = glm::mat3(glm::inverse(d.view));
    const glm::vec3 camRight = camRot[0], camUp = camRot[1];
    const LayerMask mask = d.camera ? d.camera->cullingMask : LayerMask::all();
    MeshData md;
    // r and up are half extents, so the quad is twice as large. uv0 goes with the upper left
    // corner and uv1 with the lower right.
    auto quadAt = [&](MeshData& m, glm::vec3 c, glm::vec3 r, glm::vec3 up, glm::vec4 col, glm::vec2 uv0, glm::vec2 uv1) {
        const auto b = std::uint32_t(m.vertices.size());
        m.vertices.push_back({c - r - up, {0, 0, -1}, {uv0.x, uv1.y}, col});
        m.vertices.push_back({c + r - up, {0, 0, -1}, {uv1.x, uv1.y}, col});
        m.vertices.push_back({c + r + up, {0, 0, -1}, {uv1.x, uv0.y}, col});
        m.vertices.push_back({c - r + up, {0, 0, -1}, {uv0.x, uv0.y}, col});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(b + i);
    };
    const glm::mat4 identity(1.0f);
    GLuint circle = textureFor("circle");
    std::vector<ParticleSystem*> systems;
    for (SceneObject* root : d.scene->roots()) root->getComponentsInChildren<ParticleSystem>(systems);
    for (bool additive : {false, true}) {
        md.vertices.clear();
        md.indices.clear();
        for (ParticleSystem* p : systems) {
            if (!p->isActiveAndEnabled() || p->additive != additive || !mask.contains(p->object().layer())) continue;
            for (const ParticleSystem::Particle& q : p->particles()) {
                // Share of life used: age 1 of lifetime 4 gives 0.25, so three quarters of the
                // start colour and one quarter of the end colour.
                const float k = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
                const glm::vec4 col = glm::mix(p->startColor.rgba, p->endColor.rgba, k);
                const float h = q.size * 0.5f;
                quadAt(md, q.position, camRight * h, camUp * h, col, {0, 0}, {1, 1});
            }
        }
        if (md.indices.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        stream.upload(md, true);
        draw(stream, identity, glm::vec4(1.0f), 1, circle, 1.0f);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Trails as camera-facing ribbons.
    md.vertices.clear();
    md.indices.clear();
    std::vector<TrailRenderer*> trails;
    for (SceneObject* root : d.scene->roots()) root->getComponentsInChildren<TrailRenderer>(trails);
    const float now = Time::time();
    for (TrailRenderer* t : trails) {
        if (!t->isActiveAndEnabled() || !mask.contains(t->object().layer())) continue;
        const auto& pts = t->points();
        // A ribbon needs a segment; with a single point, pts[i - 1] below would reach before the
        // start.
        if (pts.size() < 2) continue;
        const float life = std::max(1e-4f, t->time);
        const auto base = std::uint32_t(md.vertices.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const glm::vec3 p = pts[i].position;
            // The last point has no successor, so it takes the direction of the segment before it.
            const glm::vec3 along = i + 1 < pts.size() ? pts[i + 1].position - p : p - pts[i - 1].position;
            // Perpendicular to both the trail and the line of sight, so the ribbon turns its flat
            // side to the camera. When points coincide or the trail runs straight at the camera
            // the product vanishes, and the camera's right axis is used.
            glm::vec3 side = glm::cross(along, p - d.cameraPosition);
            side = glm::length(side) > 1e-6f ? glm::normalize(side) : camRight;
            const float k = std::clamp((now - pts[i].time) / life, 0.0f, 1.0f); // 0 head .. 1 tail
            const float w = glm::mix(t->startWidth, t->endWidth, k) * 0.5f;
            const glm::vec4 col = glm::mix(t->startColor.rgba, t->endColor.rgba, k);
            md.vertices.push_back({p - side * w, {0, 1, 0}, {0, 0}, col});
            md.vertices.push_back({p + side * w, {0, 1, 0}, {1, 0}, col});
            if (i > 0) {
                // Each point adds two vertices, so step i joins pair i - 1 to pair i: for i = 1
                // and base 0 the triangles are 0 1 2 and 1 3 2.
                const std::uint32_t a = base + std::uint32_t(i - 1) * 2;
                for (std::uint32_t j : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) md.indices.push_back(j);
            }
        }
    }
    if (!md.indices.empty()) {
        stream.upload(md, true);
        draw(stream, identity, glm::vec4(1.0f), 1, 0, 1.0f);
    }

    // 3D text.
    if (!font.loaded()) return;
    md.vertices.clear();
    md.indices.clear();
    std::vector<TextMesh*> texts;
    for (SceneObject* root : d.scene->roots()) root->getComponentsInChildren<TextMesh>(texts);
    for (TextMesh* t : texts) {
        if (!t->isActiveAndEnabled() || t->text.empty() || !mask.contains(t->object().layer())) continue;
        const Transform& tr = t->transform();
        const glm::vec3 right = t->faceCamera ? camRight : tr.right();
        const glm::vec3 up = t->faceCamera ? camUp : tr.up();
        // Turns font pixels into world units, so that pixelHeight() pixels become characterSize. A
        // negative size counts as zero.
        const float scale = std::max(0.0f, t->characterSize) / font.pixelHeight();
        std::istringstream lines(t->text);
        std::string line;
        float lineIndex = 0;
        while (std::getline(lines, line)) {
            const float width = font.measure(line);
            // 0 starts the line at the object's position, 2 ends it there, and other values centre
            // it. Positions stay in font pixels until scale is applied.
            float pen = t->alignment == 0 ? 0.0f : t->alignment == 2 ? -width : -width * 0.5f;
            const glm::vec3 origin = tr.position() - up * (lineIndex * font.pixelHeight() * scale) +
                                     up * (font.ascent() * 0.5f * scale);
            for (char c : line) {
                Font::GlyphQuad q;
                if (!font.glyph(c, pen, q)) continue;
                const glm::vec2 mid = (q.p0 + q.p1) * 0.5f, half = (q.p1 - q.p0) * 0.5f;
                // Glyph y grows downwards, so it is subtracted along up.
                const glm::vec3 centre = origin + right * (mid.x * scale) - up * (mid.y * scale);
                quadAt(md, centre, right * (half.x * scale), up * (half.y * scale), t->color.rgba, q.uv0, q.uv1);
            }
            lineIndex += 1;
        }
    }
    if (!md.indices.empty()) {
        stream.upload(md, true);
        // Mode 2 takes only the coverage from the atlas, whose single channel is red; the colour
        // comes from the vertices.
        draw(stream, identity, glm::vec4(1.0f), 2, fontTex, 1.0f);
    }
}

// Turns each line into a thin quad facing the camera. Half its width is 0.0015 times the distance
// to its start, or 0.0015 when nearer than 1, so lines look about equally thin at different
// ranges: 20 units away it is 0.03.
void Renderer::Impl::drawDebugLines(const RenderingData& d) {
    if (lineEnds.empty()) return;
    MeshData md;
    for (std::size_t i = 0; i < lineEnds.size(); ++i) {
        const glm::vec3 a = lineEnds[i].first, b = lineEnds[i].second;
        glm::vec3 side = glm::cross(b - a, a - d.cameraPosition);
        const float dist = glm::length(a - d.cameraPosition);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * (0.0015f * std::max(1.0f, dist)) : glm::vec3(0.01f, 0, 0);
        const auto base = std::uint32_t(md.vertices.size());
        md.vertices.push_back({a - side, {0, 1, 0}, {0, 0}, lineColors[i]});
        md.vertices.push_back({a + side, {0, 1, 0}, {0, 0}, lineColors[i]});
        md.vertices.push_back({b + side, {0, 1, 0}, {0, 0}, lineColors[i]});
        md.vertices.push_back({b - side, {0, 1, 0}, {0, 0}, lineColors[i]});
        for (std::uint32_t j : {0u, 1u, 2u, 0u, 2u, 3u}) md.indices.push_back(base + j);
    }
    // Lines are seen through everything and get no fog. The fog uniform stays off until
    // setCommon() runs again.
    glDisable(GL_DEPTH_TEST);
    glUniform1i(u.fog, 0);
    stream.upload(md, true);
    draw(stream, glm::mat4(1.0f), glm::vec4(1.0f), 1, 0, 1.0f);
    glEnable(GL_DEPTH_TEST);
}

// Draws one camera, either straight into a render texture or, for the screen, into the scaled
// scene target that is then stretched over the viewport at x, y. The matrices are made from the
// unscaled size, so the picture keeps the viewport's proportions.
void Renderer::Impl::renderCameraTo(Scene& scene, const Camera& cam, Target* target, int x, int y, int w, int h,
                                    bool toScreen) {
    RenderingData d;
    RenderPipeline::setupCamera(scene, cam, w, h, d);
    d.toScreen = toScreen;
    buildLightAndShadow(scene, d);
    cameraClear = cam.clearColor.rgba;
    const bool post = toScreen;
    if (post) {
        const float scale = RenderSettings::resolutionScale();
        // At scale 0.85 a 1280 x 720 viewport is drawn at 1088 x 612. At least one pixel is kept
        // for tiny viewports.
        const int sw = std::max(1, int(float(w) * scale)), sh = std::max(1, int(float(h) * scale));
        // One target serves the screen cameras in turn, so each is copied to the window before the
        // next is drawn. The depth texture is needed afterwards, because the blur reads it.
        if (!sceneTarget.make(sw, sh, true, true, true)) return;
        cameraTarget = &sceneTarget;
        cameraW = sw;
        cameraH = sh;
        d.width = sw;
        d.height = sh;
    } else {
        cameraTarget = target;
        cameraW = w;
        cameraH = h;
    }
    RenderPipeline::instance().renderCamera(*this, d);
    ++stats.cameras;
    if (!post) return;
    // Composite onto the screen, with depth of field when a volume asks for it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(postProg);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.depth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.color);
    glUniform1i(glGetUniformLocation(postProg, "uScene"), 0);
    glUniform1i(glGetUniformLocation(postProg, "uDepth"), 1);
    RenderSystem* rs = scene.findSystem<RenderSystem>();
    const DepthOfField* dof = rs ? rs->activeDepthOfField() : nullptr;
    const bool useDof = dof && RenderSettings::postEffectsEnabled();
    glUniform1i(glGetUniformLocation(postProg, "uDof"), useDof ? 1 : 0);
    glUniform1f(glGetUniformLocation(postProg, "uNear"), std::max(0.001f, cam.nearClip));
    glUniform1f(glGetUniformLocation(postProg, "uFar"), std::max(cam.nearClip * 2.0f, cam.farClip));
    if (useDof) {
        glUniform1f(glGetUniformLocation(postProg, "uFocus"), std::max(0.01f, dof->focusDistance));
        glUniform1f(glGetUniformLocation(postProg, "uRange"), std::max(0.01f, dof->focusRange));
        // The radius is scaled by the drawn width relative to 1280, so the blur looks alike at
        // different resolutions: a radius of 8 at width 1088 gives 8 * 0.85 * 1.5 = 10.2 texels.
        glUniform1f(glGetUniformLocation(postProg, "uRadius"),
                    std::clamp(dof->blurRadius, 0.0f, 16.0f) * float(cameraW) / 1280.0f * 1.5f);
    }
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_DEPTH_TEST);
}

// Draws the UI over the finished window picture, in pixels with the origin at the lower left and y
// up. It sets the program and matrix itself, so it also works when no camera has drawn. Items keep
// their order, as later ones cover earlier ones.
void Renderer::Impl::drawUi(Scene* scene, int w, int h) {
    if (!scene) return;
    UISystem* ui = scene->findSystem<UISystem>();
    if (!ui) return;
    const std::vector<UiDrawItem>& items = ui->buildDrawList();
    if (items.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mainProg);
    const glm::mat4 ortho = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform1i(u.fog, 0);
    glUniform1i(u.shadows, 0);
    glUniform1i(u.tex, 0);
    const glm::mat4 identity(1.0f);
    // Consecutive items of one texture and mode go in one draw.
    MeshData batch;
    GLuint batchTex = 0;
    int batchMode = 1;
    // Must run before batchTex or batchMode changes and once after the loop, or queued quads would
    // be drawn with the wrong texture or not at all.
    auto flush = [&] {
        if (batch.indices.empty()) return;
        stream.upload(batch, true);
        draw(stream, identity, glm::vec4(1.0f), batchMode, batchTex, 1.0f);
        batch.vertices.clear();
        batch.indices.clear();
    };
    // Has to come before an item's vertices are added, so that they land in the batch of their own
    // texture and mode.
    auto use = [&](GLuint tex, int mode) {
        if (tex != batchTex || mode != batchMode) flush();
        batchTex = tex;
        batchMode = mode;
    };
    // a is the lower left corner and b the upper right, with uva and uvb belonging to them.
    auto rect = [&](glm::vec2 a, glm::vec2 b, glm::vec2 uva, glm::vec2 uvb, glm::vec4 col) {
        const auto base = std::uint32_t(batch.vertices.size());
        batch.vertices.push_back({{a.x, a.y, 0}, {0, 0, 1}, {uva.x, uva.y}, col});
        batch.vertices.push_back({{b.x, a.y, 0}, {0, 0, 1}, {uvb.x, uva.y}, col});
        batch.vertices.push_back({{b.x, b.y, 0}, {0, 0, 1}, {uvb.x, uvb.y}, col});
        batch.vertices.push_back({{a.x, b.y, 0}, {0, 0, 1}, {uva.x, uvb.y}, col});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + i);
    };
    for (const UiDrawItem& it : items) {
        const glm::vec4 r = it.rect;
        // Written as !(x > 0) so that NaN sizes are rejected too; the sum catches infinite or NaN
        // members. Fully transparent items are dropped here and so do not break up a batch.
        if (!(r.z > 0 && r.w > 0) || !std::isfinite(r.x + r.y + r.z + r.w) || it.color.w <= 0.0f) continue;
        if (it.kind == UiDrawItem::Kind::Image) {
            const GLuint tex = textureFor(it.sprite);
            use(tex, 1);
            const float fill = std::clamp(std::isfinite(it.fillAmount) ? it.fillAmount : 1.0f, 0.0f, 1.0f);
            if (fill <= 0) continue;
            const glm::vec2 p0(r.x, r.y), p1(r.x + r.z, r.y + r.w);
            // Render textures are stored bottom row first like the screen; generated ones too.
            if (it.fillMethod <= 1 || fill >= 1.0f) {
                // A bar fill cuts the rectangle and its texture range alike, so the picture is
                // cropped and not squeezed. For x from 0 to 100 with fill 0.25, origin 1 gives a =
                // 75 and uva = 0.75, the right quarter; otherwise b = 25 and uvb = 0.25.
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
            } else {
                // Radial: a fan round the centre from the origin side, clockwise by default.
                const float sweep = fill * (it.fillMethod == 2 ? 90.0f : it.fillMethod == 3 ? 180.0f : 360.0f);
                const float startDeg[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
                const float start = startDeg[std::clamp(it.fillOrigin, 0, 3)];
                // About one step per 6 degrees: a sweep of 90 gives 15 steps, and a tiny one still
                // gets 2.
                const int steps = std::max(2, int(sweep / 6.0f));
                const glm::vec2 c = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
                const auto centre = std::uint32_t(batch.vertices.size());
                batch.vertices.push_back({{c.x, c.y, 0}, {0, 0, 1}, {0.5f, 0.5f}, it.color});
                for (int s = 0; s <= steps; ++s) {
                    const float deg = start + (it.fillClockwise ? -1.0f : 1.0f) * sweep * float(s) / float(steps);
                    const float a = glm::radians(deg);
                    // Project the direction onto the rect's border (square fill like an image).
                    glm::vec2 dir(std::cos(a), std::sin(a));
                    // Dividing by the larger component brings it to 1: at 45 degrees (0.71, 0.71)
                    // becomes (1, 1), the corner. m is at least about 0.71, so the division has no
                    // zero case.
                    const float m = std::max(std::abs(dir.x), std::abs(dir.y));
                    dir /= m;
                    const glm::vec2 p = c + dir * half;
                    batch.vertices.push_back({{p.x, p.y, 0}, {0, 0, 1}, {0.5f + dir.x * 0.5f, 0.5f + dir.y * 0.5f}, it.color});
                    // Border vertex s sits at index centre + 1 + s, so each triangle joins the
                    // centre to border vertices s - 1 and s.
                    if (s > 0)
                        for (std::uint32_t i : {centre, centre + std::uint32_t(s), centre + std::uint32_t(s) + 1})
                            batch.indices.push_back(i);
                }
            }
        } else if (font.loaded() && !it.text.empty()) {
            use(fontTex, 2);
            const float size = it.fontSize > 0 ? it.fontSize : 24.0f;
            const float scale = size / font.pixelHeight();
            std::istringstream lines(it.text);
            std::string line;
            std::vector<std::string> all;
            while (std::getline(lines, line)) all.push_back(line);
            const float lineH = size * 1.15f;
            const float blockH = lineH * float(all.size());
            // Centres the block of lines on the rectangle, then goes down 0.8 of the size from the
            // block's top to the first baseline. For y 0, height 100 and one line of size 20 this
            // is 50 + 11.5 - 16 = 45.5.
            float baseline = r.y + r.w * 0.5f + blockH * 0.5f - size * 0.8f;
            for (const std::string& l : all) {
                const float width = font.measure(l) * scale;
                float x = it.alignment == 0 ? r.x : it.alignment == 2 ? r.x + r.z - width : r.x + (r.z - width) * 0.5f;
                float pen = 0;
                for (char c : l) {
                    Font::GlyphQuad q;
                    if (!font.glyph(c, pen, q)) continue;
                    // Glyph y grows downwards while the screen's grows upwards, so p1.y gives the
                    // lower edge and goes with uv1.y.
                    rect({x + q.p0.x * scale, baseline - q.p1.y * scale}, {x + q.p1.x * scale, baseline - q.p0.y * scale},
                         {q.uv0.x, q.uv1.y}, {q.uv1.x, q.uv0.y}, it.color);
                }
                baseline -= lineH;
            }
        }
    }
    flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

Renderer::Renderer() : mImpl(std::make_unique<Impl>()) {}
Renderer::~Renderer() {
    // RenderSystem keeps a bare pointer, which must not outlive this object.
    if (RenderSystem::activeRenderer() == this) RenderSystem::setActiveRenderer(nullptr, 0, 0);
}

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
const Renderer::Stats& Renderer::stats() const { return mImpl->stats; }

std::string Renderer::deviceName() const {
    if (!mImpl->ready) return "";
    const GLubyte* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Queues a line for the cameras of the next renderScene() call, which empties the list.
void Renderer::debugLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    // One test for six numbers: a NaN or infinite one makes the sum non-finite.
    if (!std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z)) return;
    // Bounds the memory when lines are added but no frame is drawn; further lines are dropped.
    if (mImpl->lineEnds.size() >= 100000) return;
    mImpl->lineEnds.emplace_back(from, to);
    mImpl->lineColors.push_back(color);
}

// Draws a whole frame into the window. The statistics restart here, so they describe the last call
// only. scene may be null: the window then gets the plain sky colour and no UI.
void Renderer::renderScene(Scene* scene, int width, int height) {
    Impl& im = *mImpl;
    im.stats = Stats{};
    if (!im.ready || width <= 0 || height <= 0) {
        // Lines are dropped even when nothing can be drawn, so they do not pile up.
        im.lineEnds.clear();
        im.lineColors.clear();
        return;
    }
    // Ribbons and quads can be seen from either side, so no triangle is culled by its winding.
    glDisable(GL_CULL_FACE);
    std::vector<Camera*> cams;
    if (scene)
        for (SceneObject* root : scene->roots()) root->getComponentsInChildren<Camera>(cams);
    cams.erase(std::remove_if(cams.begin(), cams.end(), [](Camera* c) { return !c->isActiveAndEnabled(); }), cams.end());
    // Lower depth is drawn first; cameras of equal depth keep the order they were collected in.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Render-texture cameras first, so that screen cameras and the UI can show their pictures.
    for (Camera* c : cams) {
        if (c->targetTexture.empty()) continue;
        int tw = 512, th = 512;
        // For an undeclared name size() leaves tw and th at 512, and declaring it makes the name
        // known to later lookups.
        if (!RenderTexture::size(c->targetTexture, tw, th)) RenderTexture::declare(c->targetTexture, tw, th);
        Target& t = im.renderTextures[c->targetTexture];
        if (!t.make(tw, th, true, true, false)) continue;
        im.renderCameraTo(*scene, *c, &t, 0, 0, tw, th, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    bool any = false;
    for (Camera* c : cams) {
        if (!c->targetTexture.empty()) continue;
        // The viewport is in fractions of the window from its lower left corner: (0.5, 0, 0.5, 1)
        // on 1280 x 720 gives x 640 and width 640, the right half.
        const glm::vec4 v = glm::clamp(c->viewport, glm::vec4(0.0f), glm::vec4(1.0f));
        const int x = int(v.x * float(width)), y = int(v.y * float(height));
        const int w = int(v.z * float(width)), h = int(v.w * float(height));
        if (w <= 0 || h <= 0) continue;
        if (!any) {
            // The window is cleared once, before the first screen camera, so parts that no
            // viewport covers are black and the pictures of earlier cameras stay.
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
    // Cleared after the cameras, so each of them shows the same lines.
    im.lineEnds.clear();
    im.lineColors.clear();
    im.drawUi(scene, width, height);
    glBindVertexArray(0);
}

// Copies the window's picture as tightly packed RGBA rows. Call it after renderScene() and before
// the buffers are swapped, as the back buffer's contents are undefined afterwards. When it returns
// false, rgba is left as it was.
bool Renderer::readPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!mImpl->ready || width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    // GL returns the bottom row first and the output starts at the top: for height 720, row 0
    // comes from row 719.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[std::size_t(height - 1 - y) * row], row, &rgba[std::size_t(y) * row]);
    return true;
}

} // namespace sl
