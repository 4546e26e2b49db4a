#pragma once

namespace sl {
class Runtime;
}

namespace app {

// One frame of the game, the same for the window and for the headless runner: the input fed
// since the last frame becomes this frame's state, the ad client steps, then the level plays its
// frame (Scene::tick: hooks, physics, routines, animation, cameras, and drawing when a renderer
// is active) and the loads it asked for take effect. dt is the frame time in seconds (real time
// in the window, the fixed step in the runner). Feed the frame's input first.
class GameFrame {
public:
    static void step(sl::Runtime& runtime, float dt);
};

} // namespace app
