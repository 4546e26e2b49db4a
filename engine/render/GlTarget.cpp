/*
 * Creates, resizes and frees an off-screen framebuffer together with its textures. A caller can
 * ask for the target again and again: a match is kept, and otherwise the old GL objects are freed
 * before new ones are made. Both functions need the GL context to be current.
 */
#include "engine/render/GlTarget.h"

#include "engine/scene/Log.h"

#include <string>

namespace sl {

bool GlTarget::make(int w, int h, bool withDepth, bool linear) {
    if (fbo && w == width && h == height && withDepth == hasDepth) return true;
    release();
    width = w;
    height = h;
    hasDepth = withDepth;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint f = linear ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is allocated, while GL's default minifying filter expects mipmaps; without this
    // setting the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Success or not, the default framebuffer ends up bound, so a caller binds fbo itself before
    // drawing into the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::write("render: an off-screen target could not be made (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        // Zeroing fbo makes the next make() try again instead of keeping an incomplete target.
        release();
    }
    return ok;
}

void GlTarget::release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

} // namespace sl
