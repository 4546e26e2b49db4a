#pragma once

#include <SDL.h>

#include <glm/vec3.hpp>

#include <vector>

namespace sl {
class Renderer;
class Scene;
}

// The F1 debug overlay (Dear ImGui): the object tree with active flags, every component's
// described fields, live and editable, and buttons for its argument-less operations; the time
// scale; frame time; physics and navigation debug drawing.
class Inspector {
public:
    bool init(SDL_Window* window, SDL_GLContext context);
    void shutdown();
    bool visible() const { return mVisible; }
    void toggle() { mVisible = !mVisible; }
    // Passes an event to the overlay; true when the overlay takes it (the game should not).
    bool handleEvent(const SDL_Event& e);
    // Adds the debug lines for the next frame to the renderer (before the scene renders).
    void addDebugDrawing(sl::Scene* scene, sl::Renderer& renderer);
    // Draws the overlay on the current framebuffer. frameMs: the last frame's time.
    void draw(sl::Scene* scene, float frameMs);

    bool physicsDebug = false;
    bool navDebug = false;

private:
    bool mReady = false;
    bool mVisible = false;
    const void* mSelected = nullptr; // a scene object, compared by address only
    std::vector<glm::vec3> mNavEdges; // the navigation mesh's sides, kept between frames
};
