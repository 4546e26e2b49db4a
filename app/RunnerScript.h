#pragma once

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace app {

// One timed input event of a headless run.
struct ScriptEvent {
    enum class Kind { Key, Axis, Pointer, Click, Call, Set, Load, Wait, Button, Capture, Pad, PadAxis };
    enum class Phase { Down, Move, Up };

    double at = 0;           // seconds from the start of the run
    int index = 0;           // its place in the file, for messages
    std::string until;       // when set: fires on the first frame from `at` on where this path
    nlohmann::json equals;   //   reads as `equals` (numbers within 1e-4)...
    double timeout = 10;     //   ...and fails the run when that has not happened `timeout` s after `at`
    Kind kind = Kind::Key;
    std::string name;        // key name, axis name, target path, or level name
    int key = 0;             // Key::... as int (keys); the mouse button 0..2; PadButton or PadAxis as int
    bool down = false;       // keys, mouse and pad buttons; capture: on or off
    std::optional<float> value; // axes (nullopt releases the override), pad axes
    Phase phase = Phase::Down;  // pointers
    int pointerId = 0;          // touches 0.., the mouse -1
    bool hasPos = false;
    glm::vec2 pos{0.0f};        // screen pixels (when hasPos), else the centre of `name`'s element
    nlohmann::json args;        // call: [] or [one value]; set: the value
};

// A headless run's input timeline:
//   {"events":[{"at":SECONDS, <one of the kinds below>}, ...]}
//   {"key":"J","down":true}
//   {"axis":"Horizontal","value":0.5}            (null releases it)
//   {"pointer":"down"|"move"|"up","id":0|"mouse","pos":[X,Y]}   or "on":"/HUD/Button" for its centre
//   {"click":"/HUD/JumpButton"}                  (down this frame, up the next, with the mouse)
//   {"call":"/Player:Myplayer.jumnb","args":[]}
//   {"set":"/Player.position","value":[0,12,0]}
//   {"load":"sandbox"}
//   {"button":"left"|"right"|"middle","down":true}   a mouse button (left: the mouse pointer's press)
//   {"capture":true}                             the window holds the mouse for looking: mouse
//                                                buttons act through the actions bound to them
//   {"pad":"A","down":true}                      a gamepad button (sl::padButtonName)
//   {"padAxis":"LeftX","value":0.5}              a gamepad axis (sl::padAxisName), sticks -1..1, triggers 0..1
// Any event may wait for a condition instead of (or after) a time:
//   {"until":"/Player:Myplayer.Grounded","equals":true,"timeout":5, <optionally a kind above>}
//   "at" defaults to 0 there; "timeout" (seconds after "at", default 10) bounds the wait, and a
//   wait that runs out fails the run. Without a kind the event only waits (a check).
// Events are kept in time order (ties in file order).
// A recorded play-through may also carry where the player was, so that a replay against a
// changed level stops at the first frame where play went elsewhere:
//   "track":{"path":"/Player.position","every":FRAMES,"tolerance":METRES,"positions":[[x,y,z],...]}
//   positions[i] is the value at frame (i+1)*every; tolerance defaults to 0.5 m.
// and, written by the window's recorder, the frames it played and the screen it laid the HUD
// out for, which a replay takes unless its command line says otherwise:
//   "frames":N, "screen":[W,H]
struct ScriptTrack {
    std::string path;                 // a watch path reading a vector of three
    int every = 60;                   // frames between stored positions, >= 1
    double tolerance = 0.5;           // metres the replay may stray before it counts as diverged
    std::vector<nlohmann::json> positions;
};

class RunnerScript {
public:
    std::vector<ScriptEvent> events;
    std::optional<ScriptTrack> track;
    long frames = -1;              // "frames", -1 when absent
    int width = 0, height = 0;     // "screen", 0 when absent

    // False with `error` naming the event and key at fault; `out` is left as it was.
    static bool parse(const std::string& text, RunnerScript& out, std::string& error);
};

} // namespace app
