/*
 * Creates the GL objects the passes share and turns meshes, names and instance lists into draw
 * calls. init has to succeed before anything is drawn, and shutdown deletes the objects while the
 * context is still current. A caller selects a build with useProgram, which also swaps `u`, and
 * the material uniforms are then written through that table. draw passes one object's matrices as
 * constant attributes, whereas uploadInstances followed by drawInstanced reads them from a buffer;
 * both add to stats. textureFor resolves a name through several stores in a fixed order and
 * creates a picture or generated texture on first use.
 */
#include "engine/render/DrawDevice.h"

#include "engine/render/GlProgram.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteImages.h"
#include "engine/render/TextureGenerator.h"
#include "engine/scene/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <vector>

namespace sl {

// Stops at the first program that fails to build and returns false, leaving the programs already
// built for shutdown to delete. A font that fails to load is not an error here: fontTex stays 0
// and the result is still true.
bool DrawDevice::init() {
    programs[Opaque] = GlProgram::build("main.vert", "main.frag", "#define OPAQUE 1\n");
    programs[Blended] = GlProgram::build("main.vert", "main.frag");
    programs[Skinned] = GlProgram::build("main.vert", "main.frag", "#define OPAQUE 1\n#define SKINNED 1\n");
    for (int i = 0; i < kPrograms; ++i) {
        const GLuint p = programs[i];
        if (!p) return false;
        auto loc = [&](const char* n) { return glGetUniformLocation(p, n); };
        // The initialisers are positional, so their order must match the fields of Uniforms
        // exactly. A uniform that a build does not use gets location -1, which glUniform calls
        // ignore, so one struct serves all three builds.
        mUniforms[i] = Uniforms{loc("uViewProj"), loc("uLightViewProj"), loc("uMode"),       loc("uTex"),
                                loc("uUseTex"),   loc("uTexScale"),      loc("uLightDir"),   loc("uLightColor"),
                                loc("uAmbient"),  loc("uFill"),          loc("uSkyAmbient"), loc("uGroundAmbient"),
                                loc("uFog"),      loc("uFogColor"),      loc("uFogK"),       loc("uFogRange"),
                                loc("uCamPos"),   loc("uShadowMap"),     loc("uShadows"),    loc("uShadowFade"),
                                loc("uFloor"),    loc("uLayerColor"),    loc("uJoints")};
    }
    // Only the table is chosen here; no program is made current, so useProgram must still run
    // before uniforms are set.
    u = mUniforms[Opaque];
    glGenBuffers(InstanceBufferCount, mInstanceBuffers);
    for (const char* n : {"box", "sphere", "capsule", "cylinder", "plane"}) {
        MeshData m;
        MeshBuilder::primitive(n, m);
        mPrimitives[n].upload(m, false);
    }
    {
        // A unit square centred on the origin in the z = 0 plane, facing -z, with uv (0, 0) at its
        // lower left corner.
        MeshData quad;
        quad.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}, glm::vec4(1)},
                         {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}, glm::vec4(1)},
                         {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}, glm::vec4(1)},
                         {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}, glm::vec4(1)}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        mPrimitives["quad"].upload(quad, false);
    }
    // setMaterial binds this single white texel when there is no texture. The nearest filter
    // matters because the default minifying filter expects mipmaps, and without them the texture
    // would be incomplete.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex);
    glBindTexture(GL_TEXTURE_2D, whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (font.load(Font::defaultPath(), 48.0f)) {
        glGenTextures(1, &fontTex);
        glBindTexture(GL_TEXTURE_2D, fontTex);
        // Atlas rows are tightly packed single bytes. The alignment belongs to the context rather
        // than the texture, so it goes back to the default 4 for later uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// Handles are zeroed and maps emptied as they are released, so a second call finds nothing to
// delete. Names remembered without a texture hold 0, which glDeleteTextures ignores.
void DrawDevice::shutdown() {
    for (auto& [n, m] : mPrimitives) m.release();
    mPrimitives.clear();
    mStream.release();
    // The buffers are generated together, so testing the first one covers both.
    if (mInstanceBuffers[0]) glDeleteBuffers(InstanceBufferCount, mInstanceBuffers);
    for (GLuint& b : mInstanceBuffers) b = 0;
    for (auto& [n, t] : mTextures) glDeleteTextures(1, &t);
    mTextures.clear();
    if (whiteTex) glDeleteTextures(1, &whiteTex);
    if (fontTex) glDeleteTextures(1, &fontTex);
    whiteTex = fontTex = 0;
    for (auto& [n, t] : renderTextures) t.release();
    renderTextures.clear();
    for (auto& [n, t] : temporaries) t.release();
    temporaries.clear();
    for (GLuint& p : programs) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
}

// The pointer stays valid until shutdown, because adding entries to a std::map does not move the
// existing ones.
GlMesh* DrawDevice::mesh(const std::string& name) {
    auto it = mPrimitives.find(name);
    return it == mPrimitives.end() ? nullptr : &it->second;
}

// The order decides who wins when a name is used twice: render textures, then pass globals, then
// pictures, then generated textures. The first two are looked up again on each call because their
// targets can change, while the last two are kept in mTextures.
GLuint DrawDevice::textureFor(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = renderTextures.find(name); it != renderTextures.end()) return it->second.color;
    const int global = RenderPipeline::instance().globalTexture(name);
    // A result of -2 lets the search go on. Any other value ends it here, giving 0 if no temporary
    // target has that id.
    if (global != -2) {
        auto it = temporaries.find(global);
        return it != temporaries.end() ? it->second.color : 0;
    }
    if (const SpriteImages::Image* img = SpriteImages::find(name)) {
        // A picture may be added after its name was first asked for (and remembered as none).
        if (auto it = mTextures.find(name); it != mTextures.end() && it->second) return it->second;
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
        // Pictures have no mipmaps, so the minifying filter must be plain linear. Clamping keeps
        // filtering at an edge from mixing in texels of the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mTextures[name] = t;
        return t;
    }
    // This also returns a remembered 0, so an unknown name is neither generated nor logged again.
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second;
    std::vector<std::uint8_t> px;
    GLuint t = 0;
    if (TextureGenerator::make(name, 64, px)) {
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // Generated textures may repeat many times over a surface, hence the mipmaps (64, 32, 16
        // and so on down to 1) and the repeat wrapping.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else if (!RenderTexture::exists(name)) {
        // A render texture that exists but has no GL target yet is not reported. The 0 stored for
        // it below does not hide the target later, since renderTextures is searched first.
        Log::write("render: no texture named '" + name + "'");
    }
    mTextures[name] = t; // unknown names are remembered as none, logged once
    return t;
}

// Locations belong to one linked program, so `u` must change together with it; a location kept
// from another build could address a different uniform.
void DrawDevice::useProgram(Program p) {
    glUseProgram(programs[p]);
    u = mUniforms[p];
}

// Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of (2, 1,
// 1) gives normal factors (0.5, 1, 1). A flattened model matrix has determinant 0 and no inverse,
// so its upper 3x3 part is used as it is. The result is not normalised here.
DrawDevice::Instance DrawDevice::instanceOf(const glm::mat4& model, const glm::vec4& color) {
    Instance in;
    for (int c = 0; c < 4; ++c) in.model[c] = model[c];
    const glm::mat3 m3(model);
    const glm::mat3 normal = std::abs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normal[c], 0.0f);
    in.color = color;
    return in;
}

// The texture goes to whichever unit is active, so the unit that the program samples as uTex must
// be the active one.
void DrawDevice::setMaterial(int mode, GLuint tex, float texScale) {
    glUniform1i(u.mode, mode);
    glUniform1i(u.useTex, tex ? 1 : 0);
    glUniform1f(u.texScale, texScale);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
}

void DrawDevice::draw(GlMesh& m, const glm::mat4& model, const glm::vec4& color, int mode, GLuint tex, float texScale) {
    if (!m.count) return;
    // The per-instance attributes as constant values (the mesh's own vertex array has no
    // instance arrays enabled, so these are what the program reads).
    const Instance in = instanceOf(model, color);
    // The model columns go to attributes 6 to 9, the normal columns to 10 to 12 and the colour to
    // 13. drawInstanced follows the same layout through the field order of Instance.
    for (int c = 0; c < 4; ++c) glVertexAttrib4fv(kInstanceAttribute + GLuint(c), glm::value_ptr(in.model[c]));
    for (int c = 0; c < 3; ++c) glVertexAttrib4fv(kInstanceAttribute + 4 + GLuint(c), glm::value_ptr(in.normal[c]));
    glVertexAttrib4fv(kInstanceAttribute + 7, glm::value_ptr(in.color));
    setMaterial(mode, tex, texScale);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += m.count / 3;
}

void DrawDevice::uploadInstances(InstanceBufferId id, const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffers[id]);
    // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting for
    // draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

// Draws from the range [first, first + count), which must lie within the last upload to that
// buffer.
void DrawDevice::drawInstanced(GlMesh& m, InstanceBufferId id, std::size_t first, int count) {
    if (!m.count || count <= 0 || !m.vao) return;
    // Instancing gets its own vertex array over the same vertex and index buffers. Enabling
    // attributes 6 to 13 in m.vao would make draw read arrays in place of its constant values.
    // Joint attributes 4 and 5 are not set up in this one.
    if (!m.instanceVao) {
        glGenVertexArrays(1, &m.instanceVao);
        glBindVertexArray(m.instanceVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
        for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + 8; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(m.instanceVao);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffers[id]);
    // The draw call takes no first instance, so the attribute pointers are moved on each call. An
    // Instance is eight vec4s, 128 bytes: with first = 10 the base is 1280 and the colour, at a =
    // 7, starts at 1280 + 112 = 1392.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint a = 0; a < 8; ++a)
        glVertexAttribPointer(kInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + a * sizeof(glm::vec4)));
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    // A 12-triangle mesh drawn 500 times adds 6000 triangles but only one draw call.
    stats.triangles += long(m.count / 3) * count;
}

void DrawDevice::drawStream(const MeshData& md, const glm::vec4& color, int mode, GLuint tex) {
    if (md.indices.empty()) return;
    // Each call replaces the streamed mesh's contents; draws issued earlier still use the data
    // they were given. The vertices are already in world space, so the model matrix is the
    // identity.
    mStream.upload(md, true);
    draw(mStream, glm::mat4(1.0f), color, mode, tex, 1.0f);
}

} // namespace sl
