#pragma once

#include "engine/render/GlMesh.h"

#include "engine/render/GlApi.h"

namespace sl {

class DrawDevice;
class Scene;

// Draws the scene's UI draw list (images with their fill modes, text) over the whole window,
// after every camera, with a program of its own that does only what the HUD needs (a picture
// times a colour, blended). Consecutive items of one texture and mode go in one draw call.
// Needs the renderer's context current.
class UiDrawer {
public:
    // Builds the program and the streamed mesh. False with a log line.
    bool init();
    void shutdown();
    // Into the default framebuffer of w x h pixels; nothing without a scene or a UI.
    void draw(DrawDevice& dev, Scene* scene, int w, int h);

private:
    GLuint mProgram = 0;
    GLint mViewProj = -1, mTex = -1, mText = -1;
    GlMesh mStream;
};

} // namespace sl
