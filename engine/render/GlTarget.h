#pragma once

#include "engine/render/GlApi.h"

namespace sl {

// An off-screen framebuffer: an RGBA8 colour texture and optionally a 24-bit depth texture.
struct GlTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool hasDepth = false;

    // Makes (or keeps, when the size and depth match) the target; false with a log line.
    bool make(int w, int h, bool withDepth, bool linear);
    void release();
};

} // namespace sl
