/*
 * Turns command-line options into a windowless, repeatable play of one level. parseArgs settles
 * the options, then run checks watches, script, traces and level name before any output, resets
 * the play state, loads the level and loops over numbered frames. A Run object carries the state
 * the loop shares: open waits, clicks still to be released, watch results and the failure count.
 * In each frame, script events go into the static Input state or act on the scene, GameFrame::step
 * plays the frame, and the track check and watch output read the result. Failures during play are
 * logged and counted rather than stopping the loop, and become the exit status at the end.
 */
#include "app/HeadlessRunner.h"

#include "app/GameFrame.h"
#include "app/PlayStart.h"
#include "app/RunnerScript.h"
#include "app/WatchPath.h"
#include "game/ai/AiStateMachine.h"

#include "engine/ads/Advertisement.h"
#include "engine/scene/Application.h"
#include "engine/assets/DataPaths.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/EngineServices.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/ScenePath.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/assets/DisplaySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameComponents.h"

#if __has_include("engine/ui/RectTransform.h")
#include "engine/ui/RectTransform.h"
#define SL_RUNNER_HAS_UI 1
#endif

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

namespace app {

using nlohmann::json;
using sl::FieldJson;

namespace {

// The whole text must be a number: from_chars stops at the first foreign character, so "12x" fails
// on the pointer check, while empty and overflowing text fail on ec. `out` is written only on
// success.
bool parseLong(const std::string& s, long& out, long min, long max) {
    long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// strtod consumes nothing from an empty string and leaves `end` at its start, which is also its
// end, so emptiness needs its own test. The isfinite test turns away "inf", "nan" and overflows
// such as "1e999".
bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Time is frame times dt rather than a running sum, so rounding does not build up over a long run.
// Called with frame 1 it simply formats dt, which the messages below use for timeouts and
// tolerances.
std::string timeText(long frame, double dt) {
    std::string s;
    FieldJson::appendFloat(s, float(double(frame) * dt));
    return s;
}

// An empty type passes because such a path names no component to look up.
bool checkType(const std::string& type, const std::string& path, std::string& error) {
    if (type.empty() || sl::ComponentRegistry::find(type)) return true;
    error = "unknown component type '" + type + "' in path '" + path + "'";
    return false;
}

// The centre of a UI element in screen pixels.
bool elementCentre(sl::Scene* scene, const std::string& path, glm::vec2& out, std::string& error) {
    // Having no current scene is reported the same way as a missing object.
    sl::SceneObject* o = scene ? sl::ScenePath::findObject(*scene, path) : nullptr;
    if (!o) return error = "no object at '" + path + "'", false;
#ifdef SL_RUNNER_HAS_UI
    if (auto* rt = o->getComponent<sl::RectTransform>()) {
        const glm::vec4 r = rt->screenRect();
        // The rect is x, y, width, height: (100, 50, 200, 40) has its centre at (200, 70).
        out = glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        return true;
    }
#endif
    return error = "'" + path + "' is not a UI element (no RectTransform)", false;
}

// Whether a read value is what an "until" waits for: JSON equality, numbers within 1e-4.
bool sameValue(const json& a, const json& b) {
    // Integers and floats compare as doubles here, so 1 matches 1.0; the recursion below applies
    // the same tolerance inside arrays and objects.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding every key of `a` in `b` proves the key sets are the same, so
        // `b` needs no pass of its own.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !sameValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

// State of one run. It holds references to run()'s options, stream and runtime, and `waiting`
// points into the script's event vector, so all of these must outlive it and that vector must not
// change while events wait.
struct Run {
    const RunOptions& opt;
    std::ostream& out;
    sl::Runtime& runtime;
    sl::SceneManager& scenes;
    long frame = 0;
    std::vector<WatchPath> watches;
    std::vector<int> pendingUps; // click releases due next frame (mouse)
    // Runs parallel to pendingUps: the same index is the same click, so the two are pushed and
    // cleared together.
    std::vector<glm::vec2> pendingUpPos;
    std::vector<bool> watchFound;          // per watch: its object was there in some printed frame
    std::vector<std::string> watchProblem; // per watch: the first typo found
    int failedEvents = 0;
    std::vector<const ScriptEvent*> waiting; // "until" events that are due and not yet fired

    // Counting makes the exit status 1; the log line reaches the output through the sink run() has
    // installed.
    void eventFailed(const std::string& line) {
        ++failedEvents;
        sl::Log::write(line);
    }

    // Fires the waits whose condition holds, fails those whose time ran out.
    void checkWaits(double now) {
        // The index moves on only when an event stays, because erasing shifts the next one into
        // the current slot.
        for (std::size_t i = 0; i < waiting.size();) {
            const ScriptEvent& e = *waiting[i];
            WatchPath p;
            std::string error;
            WatchPath::parse(e.until, p, error);
            const std::string text = p.read(scenes.currentScene(), scenes.currentName());
            // With exceptions turned off, text that is not JSON gives a discarded value instead of
            // throwing out of the frame loop.
            const json value = json::parse(text, nullptr, false);
            if (sameValue(value, e.equals)) {
                // `e` refers to the script's own event, not to the slot in `waiting`, so it stays
                // valid after the erase.
                waiting.erase(waiting.begin() + long(i));
                if (e.kind != ScriptEvent::Kind::Wait) apply(e);
                continue;
            }
            // The deadline counts from the event's scripted time: at 2 s with a 5 s timeout it
            // still waits at 7 s and fails on the first later frame. The value is tested first, so
            // a match on the last permitted frame counts.
            if (now > e.at + e.timeout + 1e-9) {
                waiting.erase(waiting.begin() + long(i));
                std::string want = e.equals.dump();
                eventFailed("script: event " + std::to_string(e.index) + ": " + e.until + " did not read " + want +
                            " within " + timeText(1, e.timeout) + " s (it reads " + text + ")");
                continue;
            }
            ++i;
        }
    }

    // Whether the tracked value is within the track's tolerance of where the recording had it;
    // when not, the run fails with the frame where play went another way.
    bool onTrack(const ScriptTrack& t, const WatchPath& path, const json& want) {
        // The position must read as an array of three numbers; anything else, such as the value of
        // an object that is gone, counts as diverged.
        const std::string text = path.read(scenes.currentScene(), scenes.currentName());
        const json v = json::parse(text, nullptr, false);
        bool near = v.is_array() && v.size() == 3;
        if (near) {
            double d2 = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                if (!v[k].is_number()) {
                    // Marks a component that is not a number with a squared distance far beyond
                    // any practical tolerance, so the comparison below fails.
                    d2 = 1e300;
                    break;
                }
                const double d = v[k].get<double>() - want[k].get<double>();
                d2 += d * d;
            }
            // Squared distances are compared, which saves the root: an offset of (3, 4, 0) gives
            // 25 and just passes a tolerance of 5.
            near = d2 <= t.tolerance * t.tolerance;
        }
        if (!near)
            eventFailed("script: play diverged at frame " + std::to_string(frame) + ": " + t.path + " reads " + text +
                        " where the recording had " + want.dump() + " (tolerance " + timeText(1, t.tolerance) + " m)");
        return near;
    }

    // The engine's text goes through appendString so that it forms a valid JSON string; the frame
    // number is whatever `frame` holds, 0 while the loading lines are replayed.
    void logLine(const std::string& line) {
        std::string s = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + timeText(frame, opt.dt) + ",\"log\":";
        FieldJson::appendString(s, line);
        out << s << "}\n";
    }

    void printWatches() {
        std::string s = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + timeText(frame, opt.dt) + ",\"watch\":{";
        for (std::size_t i = 0; i < watches.size(); ++i) {
            if (i) s += ',';
            FieldJson::appendString(s, watches[i].text);
            WatchPath::ReadStatus status;
            // read() hands back JSON text, so it is appended as it is, without quoting.
            s += ':' + watches[i].read(scenes.currentScene(), scenes.currentName(), status);
            // Found is remembered once seen, so an object that appears late or is destroyed later
            // does not fail the watch. Only frames that are printed count.
            if (status.found) watchFound[i] = true;
            if (!status.problem.empty() && watchProblem[i].empty()) watchProblem[i] = status.problem;
        }
        out << s << "}}\n";
    }

    // Carries out one event now, either directly from the frame loop or from checkWaits once its
    // condition holds. A missing target or refused value goes to eventFailed and the run plays on.
    void apply(const ScriptEvent& e) {
        std::string error;
        switch (e.kind) {
        case ScriptEvent::Kind::Key:
            sl::Input::setKey(sl::Key(e.key), e.down);
            return;
        case ScriptEvent::Kind::Axis:
            sl::Input::setAxisOverride(e.name, e.value);
            return;
        case ScriptEvent::Kind::Pointer: {
            glm::vec2 pos = e.pos;
            // An explicit position wins; without one the pointer aims at the centre of the named
            // UI element, looked up now because the layout may have moved.
            if (!e.hasPos && !elementCentre(scenes.currentScene(), e.name, pos, error)) return eventFailed("script: pointer: " + error);
            if (e.phase == ScriptEvent::Phase::Down) sl::Input::pointerDown(e.pointerId, pos);
            else if (e.phase == ScriptEvent::Phase::Move) sl::Input::pointerMove(e.pointerId, pos);
            else sl::Input::pointerUp(e.pointerId, pos);
            return;
        }
        case ScriptEvent::Kind::Click: {
            glm::vec2 pos;
            if (!elementCentre(scenes.currentScene(), e.name, pos, error)) return eventFailed("script: click: " + error);
            // The pointer is moved to the spot before the press, and the release is queued for the
            // next frame so that a whole frame is played with the button held.
            sl::Input::pointerMove(-1, pos);
            sl::Input::pointerDown(-1, pos);
            pendingUps.push_back(-1);
            pendingUpPos.push_back(pos);
            return;
        }
        case ScriptEvent::Kind::Call: {
            WatchPath p;
            sl::Scene* scene = scenes.currentScene();
            if (!WatchPath::parseCall(e.name, p, error) || !scene || !p.call(*scene, e.args, error))
                eventFailed("script: call " + e.name + ": " + error);
            return;
        }
        case ScriptEvent::Kind::Set: {
            WatchPath p;
            sl::Scene* scene = scenes.currentScene();
            if (!WatchPath::parse(e.name, p, error) || !scene || !p.write(*scene, e.args, error))
                eventFailed("script: set " + e.name + ": " + error);
            return;
        }
        case ScriptEvent::Kind::Load:
            if (!scenes.loadScene(e.name))
                eventFailed("script: load " + e.name + ": " + scenes.lastError().text());
            return;
        case ScriptEvent::Kind::Button:
            // `key` and `down` are shared between event kinds: here they are the mouse button and
            // its state, for Capture `down` is the captured flag, and for the pad kinds `key` is
            // the button or axis.
            sl::Input::setMouseButton(e.key, e.down);
            return;
        case ScriptEvent::Kind::Capture:
            runtime.actions().setMouseCaptured(e.down);
            return;
        case ScriptEvent::Kind::Pad:
            sl::Input::setPadButton(sl::PadButton(e.key), e.down);
            return;
        case ScriptEvent::Kind::PadAxis:
            // A pad axis event without a value sets the axis to 0.
            sl::Input::setPadAxis(sl::PadAxis(e.key), e.value.value_or(0.0f));
            return;
        case ScriptEvent::Kind::Wait: return;
        }
    }
};

} // namespace

const char* HeadlessRunner::usage() {
    return "usage: strikeline run --headless (--level NAME | --level-file PATH) (--frames N | --seconds S)\n"
           "                      (a recorded --script says its own length: then neither is needed)\n"
           "                      [--dt SECONDS] [--script FILE] [--watch PATH]... [--every K]\n"
           "                      [--seed N] [--prefs FILE | --prefs :memory:] [--screen WxH]\n"
           "                      [--trace TYPE]...\n";
}

// Options are collected in a local and moved to `o` only after every check has passed, so a failed
// parse leaves the caller's options as they were.
bool HeadlessRunner::parseArgs(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    RunOptions r;
    bool headless = false, dtSet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and steps `i` past it, so the loop does
        // not read it as an option. It takes whatever follows, even text that begins with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return error = a + " needs a value", false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--level") {
            if (!value(r.level)) return false;
            if (r.level.empty()) return error = "--level needs a level name", false;
        } else if (a == "--level-file") {
            if (!value(r.levelFile)) return false;
            if (r.levelFile.empty()) return error = "--level-file needs a path", false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!parseLong(v, r.frames, 0, 100000000)) return error = "--frames needs a whole number 0..100000000, got '" + v + "'", false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!parseDouble(v, r.seconds) || r.seconds < 0 || r.seconds > 1e6)
                return error = "--seconds needs a number of seconds 0..1000000, got '" + v + "'", false;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            // Zero is refused because dt divides --seconds below and a frame must take some time.
            if (!parseDouble(v, r.dt) || r.dt <= 0 || r.dt > 1) return error = "--dt needs seconds in (0, 1], got '" + v + "'", false;
            dtSet = true;
        } else if (a == "--script") {
            if (!value(r.scriptPath)) return false;
            if (r.scriptPath.empty()) return error = "--script needs a file", false;
        } else if (a == "--trace") {
            if (!value(v)) return false;
            if (v.empty()) return error = "--trace needs a behaviour type name", false;
            r.traces.push_back(v);
        } else if (a == "--watch") {
            if (!value(v)) return false;
            r.watches.push_back(v);
        } else if (a == "--every") {
            if (!value(v)) return false;
            if (!parseLong(v, r.every, 1, 100000000)) return error = "--every needs a whole number >= 1, got '" + v + "'", false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            std::uint64_t s = 0;
            // Parsing into an unsigned type makes from_chars refuse a minus sign, and the full
            // 64-bit range stays usable, which parseLong's long would not give.
            auto res = std::from_chars(v.data(), v.data() + v.size(), s);
            if (v.empty() || res.ec != std::errc() || res.ptr != v.data() + v.size())
                return error = "--seed needs a whole number >= 0, got '" + v + "'", false;
            r.seed = s;
        } else if (a == "--prefs") {
            if (!value(r.prefs)) return false;
            if (r.prefs.empty()) return error = "--prefs needs a file or :memory:", false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails
            // because parseLong refuses the "720x2" left over.
            const auto x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseLong(v.substr(0, x), w, 1, 16384) || !parseLong(v.substr(x + 1), h, 1, 16384))
                return error = "--screen needs WIDTHxHEIGHT in pixels (1..16384), got '" + v + "'", false;
            r.width = int(w);
            r.height = int(h);
            r.screenGiven = true;
        } else {
            return error = "unknown argument '" + a + "'", false;
        }
    }
    (void)dtSet;
    if (!headless) return error = "run needs --headless (windowed runs take no \"run\")", false;
    // The two flags are equal when both names are given or both are missing, so one comparison
    // covers both mistakes.
    if (r.level.empty() == r.levelFile.empty()) return error = "give exactly one of --level and --level-file", false;
    if (r.frames >= 0 && r.seconds >= 0) return error = "give exactly one of --frames and --seconds", false;
    // A recorded script says how long it played; other runs need the length.
    if (r.frames < 0 && r.seconds < 0 && r.scriptPath.empty()) return error = "give exactly one of --frames and --seconds", false;
    if (r.seconds >= 0) {
        // A part of a frame is rounded up: 1 s at 0.4 s is 2.5, so 3 frames. The small subtraction
        // keeps rounding noise from adding a frame: 60.0000000001 stays 60.
        const double n = std::ceil(r.seconds / r.dt - 1e-9);
        // Checked while still a double, since converting a value too large for long is undefined.
        if (n > 100000000) return error = "--seconds / --dt is more than 100000000 frames", false;
        r.frames = long(n);
    }
    o = std::move(r);
    return true;
}

// Works in phases whose order matters: register types, check all input, reset state, load, play,
// then clean up and judge. Each refusal before play goes through bad(), which gives status 2 and
// leaves `out` untouched.
int HeadlessRunner::run(const RunOptions& asked, std::ostream& out, std::ostream& err) {
    RunOptions opt = asked; // the script may supply the length and the screen
    auto bad = [&](const std::string& msg) {
        err << "strikeline: " << msg << "\n";
        return 2;
    };
    // Registration comes first because checkType and the trace check look type names up in the
    // registry.
    sl::EngineComponents::registerAll();
    game::GameComponents::registerAll();
    // The run's own runtime: its levels are built in it, and it goes with the run.
    sl::Runtime runtime;
    sl::EngineServices::provide(runtime);
    sl::SceneManager& scenes = runtime.scenes();

    // Everything that can be wrong with the input is checked before anything is printed.
    std::vector<WatchPath> watches;
    for (const std::string& w : opt.watches) {
        WatchPath p;
        std::string error;
        if (!WatchPath::parse(w, p, error) || !checkType(p.typeName, w, error)) return bad("--watch: " + error);
        watches.push_back(std::move(p));
    }
    RunnerScript script;
    if (!opt.scriptPath.empty()) {
        std::string text, error;
        if (!sl::DataPaths::readFile(opt.scriptPath, text, error)) return bad("--script: " + error);
        if (!RunnerScript::parse(text, script, error)) return bad("--script " + opt.scriptPath + ": " + error);
        for (const ScriptEvent& e : script.events) {
            WatchPath p;
            // Type names in scripted paths are checked up front, so a misspelt one is refused here
            // with status 2 instead of failing halfway through play.
            if (!e.until.empty() && WatchPath::parse(e.until, p, error) && !checkType(p.typeName, e.until, error))
                return bad("--script " + opt.scriptPath + ": " + error);
            if (e.kind == ScriptEvent::Kind::Call || e.kind == ScriptEvent::Kind::Set) {
                if (e.kind == ScriptEvent::Kind::Call) WatchPath::parseCall(e.name, p, error);
                else WatchPath::parse(e.name, p, error);
                if (!checkType(p.typeName, e.name, error)) return bad("--script " + opt.scriptPath + ": " + error);
            }
            std::string file;
            // Level names in load events must also resolve now, although the load itself may come
            // much later or never.
            if (e.kind == ScriptEvent::Kind::Load && !scenes.buildList().fileFor(e.name, file))
                return bad("--script " + opt.scriptPath + ": unknown level '" + e.name + "'");
        }
        // A length or screen size given on the command line wins; the script fills in only what
        // was left out.
        if (opt.frames < 0 && opt.seconds < 0) opt.frames = script.frames;
        if (!opt.screenGiven && script.width > 0) opt.width = script.width, opt.height = script.height;
    }
    if (opt.frames < 0)
        return bad("give exactly one of --frames and --seconds (the script " + opt.scriptPath +
                   " does not say how many frames it plays)");
    for (const std::string& t : opt.traces)
        if (!sl::ComponentRegistry::find(t) && !game::AiStateMachine::isStateTypeName(t))
            return bad("--trace: unknown behaviour type '" + t + "' (name a behaviour or an enemy state class)");
    std::string levelFile;
    if (!opt.level.empty() && !scenes.buildList().fileFor(opt.level, levelFile))
        return bad("unknown level '" + opt.level + "'");

    std::vector<std::string> loadLog;
    // Loading lines are held back because the load may still fail, and then nothing may appear on
    // `out`. They are printed as frame 0 once it has succeeded.
    int sink = sl::Log::addSink([&](const std::string& line) { loadLog.push_back(line); });
    // Traced hooks and one-shot sounds come out as log lines, from the level's first created hook on.
    sl::HookGuard::setTracedTypes(opt.traces);
    sl::AudioSource::setOneShotListener([](const sl::AudioSource& s, const std::string& clip) {
        sl::Log::write("sound: " + clip + " from " + s.object().path());
    });
    // Clears the static trace list and sound listener on every way out from here, including a
    // failed load, so that a later run in the same process does not inherit them.
    struct Restore {
        ~Restore() {
            sl::HookGuard::setTracedTypes({});
            sl::AudioSource::setOneShotListener({});
        }
    } restore;
    // The run's fixed starting state (a play recorded in the window starts from the same).
    PlayStart::reset(runtime, opt.seed, opt.prefs);
    // Set before the load, so that whatever runs while the level is built already sees the run's
    // screen size.
    sl::Input::setScreenSize(opt.width, opt.height);
    const bool loaded = opt.level.empty() ? scenes.loadSceneFile(opt.levelFile) : scenes.loadScene(opt.level);
    sl::Log::removeSink(sink);
    if (!loaded) {
        // The message is copied before the scenes are reset, so it does not depend on what reset()
        // does to the last error.
        const std::string why = scenes.lastError().text();
        scenes.reset();
        return bad("cannot load level: " + why);
    }

    // `watches` is moved into the Run and must not be used afterwards; the per-watch vectors are
    // then sized to match, since printWatches indexes them side by side.
    Run r{opt, out, runtime, runtime.scenes(), 0, std::move(watches), {}, {}, {}, {}, 0, {}};
    r.watchFound.assign(r.watches.size(), false);
    r.watchProblem.assign(r.watches.size(), std::string());
    for (const std::string& line : loadLog) r.logLine(line);
    // From here on log lines go straight to the output, stamped with the frame being played. The
    // lambda refers to `r`, so the sink must be removed before run() returns.
    sink = sl::Log::addSink([&](const std::string& line) { r.logLine(line); });

    std::size_t next = 0;
    long last = 0;
    bool diverged = false; // only the first frame that strays from a recorded track is told
    WatchPath trackPath;
    if (script.track) {
        std::string terr;
        WatchPath::parse(script.track->path, trackPath, terr);
    }
    // Frame numbers start at 1, as 0 stands for loading. With --frames 0 the body never runs and
    // `last` stays 0.
    for (long f = 1; f <= opt.frames; ++f) {
        r.frame = f;
        last = f;
        // Last frame's clicks are released before this frame's events are applied, so a new click
        // can press again at once.
        for (std::size_t i = 0; i < r.pendingUps.size(); ++i) sl::Input::pointerUp(r.pendingUps[i], r.pendingUpPos[i]);
        r.pendingUps.clear();
        r.pendingUpPos.clear();
        // Time at the end of this frame, with a little slack for rounding: at 1/60 s an event at
        // 1.0 s fires on frame 60, and one at 0 on frame 1.
        const double due = double(f) * opt.dt + 1e-9;
        // Stops at the first event that is not yet due, so it relies on the events being in
        // ascending order of time.
        while (next < script.events.size() && script.events[next].at <= due) {
            const ScriptEvent& e = script.events[next++];
            if (e.until.empty()) r.apply(e);
            else r.waiting.push_back(&e);
        }
        // Runs before the step, so conditions see the state the previous frame left, and an event
        // fired here still takes effect in this frame.
        r.checkWaits(double(f) * opt.dt);
        GameFrame::step(runtime, float(opt.dt));
        if (script.track && !diverged && f % script.track->every == 0) {
            // The first recorded position belongs to frame `every`, not to frame 1: with every =
            // 10, frame 10 compares with index 0 and frame 30 with index 2. Frames beyond the
            // recorded positions are not compared.
            const std::size_t i = std::size_t(f / script.track->every) - 1;
            if (i < script.track->positions.size()) diverged = !r.onTrack(*script.track, trackPath, script.track->positions[i]);
        }
        // Read once after the step, so the frame in which the game quits still prints its watches
        // before the loop ends. With --every 10 and 25 frames, output comes at 10, 20 and 25.
        const bool quitting = runtime.application().quitRequested();
        if (!r.watches.empty() && (f % opt.every == 0 || f == opt.frames || quitting)) r.printWatches();
        if (quitting) break;
    }
    // Waits still open when the run ends never saw their value.
    r.checkWaits(1e300);
    // The sink is removed only after the last wait check, so that waits failing there still appear
    // as log lines ahead of the end line.
    sl::Log::removeSink(sink);
    std::string end = "{\"end\":{\"frames\":" + std::to_string(last) + ",\"time\":" + timeText(last, opt.dt) + ",\"level\":";
    FieldJson::appendString(end, scenes.currentName());
    // Only runs where a behaviour failed say so, so that healthy runs print what they always did.
    if (sl::HookGuard::faults() > 0) end += ",\"disabled\":" + std::to_string(sl::HookGuard::faults());
    out << end << "}}\n";
    out.flush();
    // Scenes go first, while the rest of the runtime is still in place. Input is static and
    // outlives this run, so its keys and pointers must be cleared for the next one.
    scenes.reset();
    runtime.ads().setClient(nullptr);
    sl::Input::reset();
    runtime.actions().setMouseCaptured(false);
    runtime.application().clearQuit();
    int status = 0;
    // A named problem takes precedence over "nothing at", so each watch is reported at most once.
    // A run that printed no watched frame, such as one of 0 frames, reports its watches as not
    // found.
    for (std::size_t i = 0; i < r.watches.size(); ++i) {
        if (!r.watchProblem[i].empty()) err << "strikeline: --watch " << r.watches[i].text << ": " << r.watchProblem[i] << "\n";
        else if (!r.watchFound[i])
            err << "strikeline: --watch " << r.watches[i].text << ": nothing at '" << r.watches[i].objectPath
                << (r.watches[i].typeName.empty() ? "" : ":" + r.watches[i].typeName) << "' in any watched frame\n";
        else continue;
        status = 1;
    }
    if (r.failedEvents > 0) {
        err << "strikeline: " << r.failedEvents << " script event" << (r.failedEvents == 1 ? "" : "s")
            << " failed (see the \"script:\" log lines)\n";
        status = 1;
    }
    return status;
}

// Usage is shown only when the arguments themselves are wrong; refusals from run() print just
// their own message, though both return 2.
int HeadlessRunner::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RunOptions o;
    std::string error;
    if (!parseArgs(args, o, error)) {
        err << "strikeline: " << error << "\n" << usage();
        return 2;
    }
    return run(o, out, err);
}

} // namespace app
