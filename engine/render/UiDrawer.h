#pragma once

namespace sl {

class DrawDevice;
class Scene;

// Draws the scene's UI draw list (images with their fill modes, text) over the whole window,
// after every camera. Consecutive items of one texture and mode go in one draw call.
class UiDrawer {
public:
    // Into the default framebuffer of w x h pixels; nothing without a scene or a UI.
    void draw(DrawDevice& dev, Scene* scene, int w, int h);
};

} // namespace sl
