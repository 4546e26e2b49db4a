// What the page's scripts may ask of the running game (web build only): a value of the running
// level, read as the headless runner's --watch reads it, and where a UI element is on the screen.
// The browser check uses them to find the menu's buttons and to see the player move.
#include "app/WatchPath.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace app {

// The page calls in through plain C functions that carry no context, so the window session
// says here which levels they read (null while no session plays).
sl::SceneManager* gWebScenes = nullptr;
void attachWebBridge(sl::SceneManager* scenes) { gWebScenes = scenes; }

} // namespace app

namespace {
// A copy the page frees with free() once it has read it.
char* copyOut(const std::string& out) {
    char* r = static_cast<char*>(std::malloc(out.size() + 1));
    if (r) std::memcpy(r, out.c_str(), out.size() + 1);
    return r;
}
} // namespace

extern "C" {

// The value at `path` (a watch path: "/Player.position", "#level", ...) as JSON text, or
// {"error":...} for a path that does not parse. The caller frees the result with free().
EMSCRIPTEN_KEEPALIVE char* strikeline_watch(const char* path) {
    app::WatchPath p;
    std::string error;
    if (!path || !app::WatchPath::parse(path, p, error)) return copyOut(nlohmann::json({{"error", error}}).dump());
    if (!app::gWebScenes) return copyOut("null");
    return copyOut(p.read(app::gWebScenes->currentScene(), app::gWebScenes->currentName()));
}

// {"rect":[x,y,w,h],"screen":[w,h]} in the canvas's pixels (origin bottom left) for the UI
// element at the object path `path` ("/Canvas/Play"), or null when the level has no such element.
// The caller frees the result with free().
EMSCRIPTEN_KEEPALIVE char* strikeline_screen_rect(const char* path) {
    sl::Scene* scene = app::gWebScenes ? app::gWebScenes->currentScene() : nullptr;
    sl::SceneObject* o = scene && path ? scene->find(path) : nullptr;
    sl::RectTransform* rt = o ? o->getComponent<sl::RectTransform>() : nullptr;
    if (!rt) return copyOut("null");
    const glm::vec4 r = rt->screenRect();
    const glm::vec2 screen = sl::Input::screenSize();
    return copyOut(nlohmann::json({{"rect", {r.x, r.y, r.z, r.w}}, {"screen", {screen.x, screen.y}}}).dump());
}

} // extern "C"
