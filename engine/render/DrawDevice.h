#pragma once

#include "engine/render/Font.h"
#include "engine/render/GlMesh.h"
#include "engine/render/GlTarget.h"
#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace sl {

// The GL resources every pass of the renderer shares: the lit/unlit scene program and its
// uniforms, the built-in meshes, generated and render textures, the font, one streamed mesh
// for per-frame geometry, and the frame's statistics. Needs the renderer's context current.
class DrawDevice {
public:
    // The scene program's material modes.
    enum Mode : int { Lit = 0, Unlit = 1, Text = 2, TerrainLayers = 3 };

    // The scene program's builds: Opaque never discards (so depth is tested before shading),
    // Blended drops fully transparent texels (text, sprites, effects), Skinned is Opaque for
    // skinned meshes (joint palette in `u.joints`).
    enum Program : int { Opaque = 0, Blended = 1, Skinned = 2 };
    static constexpr int kPrograms = 3;

    struct Uniforms {
        GLint viewProj, lightViewProj, mode, tex, useTex, texScale, lightDir, lightColor, ambient, fill, skyAmbient,
            groundAmbient, fog, fogColor, fogK, fogRange, camPos, shadowMap, shadows, shadowFade, floor, layerColor,
            joints;
    };

    // What the scene and depth programs read per instance (vertex attributes 6..13): the model
    // matrix's columns, the normal matrix's columns (xyz) and the colour tint.
    struct Instance {
        glm::vec4 model[4];
        glm::vec4 normal[3];
        glm::vec4 color;
    };
    static constexpr GLuint kInstanceAttribute = 6;
    static Instance instanceOf(const glm::mat4& model, const glm::vec4& color);
    // The instance buffers, one per pass that fills one in a frame (so no pass overwrites a
    // buffer the rasteriser may still read).
    enum InstanceBufferId : int { OpaqueInstances = 0, ShadowInstances = 1, InstanceBufferCount = 2 };

    bool init();
    void shutdown();

    // A built-in mesh ("box", "sphere", "capsule", "cylinder", "plane", "quad") or nullptr.
    GlMesh* mesh(const std::string& name);
    // The GL texture of a name: a render texture, a pass's global texture, a generated texture;
    // 0 for "" and for unknown names (logged once).
    GLuint textureFor(const std::string& name);
    // Makes one build of the scene program current; `u` then holds its uniform locations.
    void useProgram(Program p);
    // Draws a mesh with the scene program (which must be in use): model matrix, colour tint,
    // material mode, texture (0 = none) repeated texScale times per uv unit.
    void draw(GlMesh& m, const glm::mat4& model, const glm::vec4& color, int mode, GLuint tex, float texScale);
    // Fills an instance buffer for this frame (replacing what it held).
    void uploadInstances(InstanceBufferId id, const std::vector<Instance>& instances);
    // Draws `count` instances of a mesh, from instance `first` of that buffer, with the program
    // in use (the scene program's material uniforms set by the caller, or the depth program).
    void drawInstanced(GlMesh& m, InstanceBufferId id, std::size_t first, int count);
    // The material uniforms of the scene program for the next drawInstanced.
    void setMaterial(int mode, GLuint tex, float texScale);
    // Uploads per-frame geometry into the streamed mesh and draws it.
    void drawStream(const MeshData& md, const glm::vec4& color, int mode, GLuint tex);

    GLuint programs[kPrograms] = {0, 0, 0};
    Uniforms u{};
    GLuint whiteTex = 0;
    GLuint fontTex = 0;
    Font font;
    // Named render textures (cameras' targetTexture) and the pass facility's temporary targets.
    std::map<std::string, GlTarget> renderTextures;
    std::map<int, GlTarget> temporaries;
    // The largest size (pixels) the UI drew each render texture at in the last frame.
    std::map<std::string, glm::vec2> renderTexturesShown;
    Renderer::Stats stats;

private:
    std::map<std::string, GlMesh> mPrimitives;
    std::map<std::string, GLuint> mTextures;
    GlMesh mStream;
    Uniforms mUniforms[kPrograms]{};
    GLuint mInstanceBuffers[InstanceBufferCount] = {0, 0};
};

} // namespace sl
