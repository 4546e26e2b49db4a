/*
 * Turns the JSON text of a headless run's script into a time-ordered list of events, with an
 * optional recorded track, frame count and screen size. Checks run from the outside in: the
 * top-level keys first, then the track, then the events one by one, and the first failed check
 * ends the parse with a message. Paths are checked for form through WatchPath, which needs no
 * scene, so a missing object comes to light when the path is used. Results gather in locals and
 * reach the caller's object after the last check.
 */
#include "app/RunnerScript.h"

#include "app/WatchPath.h"
#include "engine/assets/StrictJson.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace app {

using nlohmann::json;

namespace {

// The type test must come first, because get<double>() throws on a string or null. A JSON true or
// false is not a number to the library, so it fails as well.
bool isFinite(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Looks at the leading slash alone; whether the object exists cannot be known without a scene.
bool absolutePath(const json& j) {
    return j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '/';
}

} // namespace

// Failures use the comma operator: the message is assigned to error, then the expression yields
// false. A new check can follow the same form, as long as it stands before the assignments to out
// at the end.
bool RunnerScript::parse(const std::string& text, RunnerScript& out, std::string& error) {
    json doc;
    if (!sl::StrictJson::parse(text, doc, error)) return false;
    if (!doc.is_object()) return error = "expected {\"events\":[...]}", false;
    // Unknown keys are refused so that a misspelt one, such as "frame", fails loudly and is not
    // silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "events" && it.key() != "track" && it.key() != "frames" && it.key() != "screen")
            return error = "unknown key '" + it.key() + "'", false;
    // contains() has to run before the subscript: doc is not const, so doc["events"] on a missing
    // key would insert a null there.
    if (!doc.contains("events") || !doc["events"].is_array()) return error = "expected {\"events\":[...]}", false;
    // -1 stands for "not given" and also switches off the check of the track's length further
    // down.
    long frames = -1;
    if (doc.contains("frames")) {
        const json& f = doc["frames"];
        // A script that says it plays no frames replays nothing and would pass for anything.
        if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 100000000)
            return error = "\"frames\" must be a whole number of frames 1..100000000", false;
        // The value was range-checked as long long, so the cast fits even where long has 32 bits.
        frames = long(f.get<long long>());
    }
    // Zero can mean "not given" because a side that was given is at least 1.
    int width = 0, height = 0;
    if (doc.contains("screen")) {
        const json& sc = doc["screen"];
        // Only JSON integers pass, so 1280.0 is refused although its value is whole.
        auto side = [](const json& v) { return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 16384; };
        if (!sc.is_array() || sc.size() != 2 || !side(sc[0]) || !side(sc[1]))
            return error = "\"screen\" must be [WIDTH,HEIGHT] in pixels (1..16384)", false;
        width = sc[0].get<int>();
        height = sc[1].get<int>();
    }

    std::optional<ScriptTrack> track;
    if (doc.contains("track")) {
        const json& t = doc["track"];
        if (!t.is_object()) return error = "track: expected an object", false;
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it.key() != "path" && it.key() != "every" && it.key() != "tolerance" && it.key() != "positions")
                return error = "track: unknown key '" + it.key() + "'", false;
        ScriptTrack tr;
        // Parsed just to check the form; the track keeps the path's text. perr stays empty when
        // "path" is missing or not a string, as WatchPath::parse is then not reached, and the
        // message falls back to a general one.
        WatchPath p;
        std::string perr;
        if (!t.contains("path") || !t["path"].is_string() || !WatchPath::parse(t["path"].get<std::string>(), p, perr))
            return error = "track: \"path\": " + (perr.empty() ? std::string("expected a path") : perr), false;
        tr.path = t["path"].get<std::string>();
        if (t.contains("every")) {
            // The upper bound is tested before the cast to int below, so the narrowing cannot
            // change the value, and the lower bound keeps the division by tr.every from dividing
            // by zero.
            if (!t["every"].is_number_integer() || t["every"].get<long long>() < 1 || t["every"].get<long long>() > 1000000)
                return error = "track: \"every\" must be a whole number of frames >= 1", false;
            tr.every = int(t["every"].get<long long>());
        }
        // When the key is absent the default from ScriptTrack stays. Zero is accepted, a negative
        // distance is not.
        if (t.contains("tolerance")) {
            if (!isFinite(t["tolerance"]) || t["tolerance"].get<double>() < 0)
                return error = "track: \"tolerance\" must be a number of metres >= 0", false;
            tr.tolerance = t["tolerance"].get<double>();
        }
        if (!t.contains("positions") || !t["positions"].is_array()) return error = "track: expected \"positions\":[[x,y,z],...]", false;
        // The index in the message counts from 0, so "position 2" is the third entry.
        for (std::size_t i = 0; i < t["positions"].size(); ++i) {
            const json& v = t["positions"][i];
            if (!v.is_array() || v.size() != 3 || !isFinite(v[0]) || !isFinite(v[1]) || !isFinite(v[2]))
                return error = "track: position " + std::to_string(i) + ": expected [x,y,z]", false;
            tr.positions.push_back(v);
        }
        // The recorder stores a position every `every` frames while the path reads one, so a
        // play of N frames has at most N / every of them; more belong to another play.
        if (frames >= 0 && tr.positions.size() > std::size_t(frames / tr.every))
            return error = "track: " + std::to_string(tr.positions.size()) + " positions every " + std::to_string(tr.every) +
                           " frames do not fit a play of " + std::to_string(frames) + " frames (at most " +
                           std::to_string(frames / tr.every) + ")",
                   false;
        // The division above rounds down: with 150 frames and a position every 60, 150 / 60 gives
        // 2, and a third position, due at frame 180, is refused. Without "frames" the count is not
        // checked.
        track = std::move(tr);
    }

    // A name added here needs its own branch in the chain below, since the closing else takes
    // whatever is left as a level load. The message for an event with no kind spells the names out
    // and must be extended too. The order only decides which of two clashing kinds an error names
    // first.
    static const std::vector<std::string> kinds = {"key",    "axis",    "pointer", "click", "call", "set",
                                                   "load",   "button",  "capture", "pad",   "padAxis"};
    std::vector<ScriptEvent> events;
    const json& list = doc["events"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string at = "event " + std::to_string(i) + ": ";
        if (!e.is_object()) return error = at + "expected an object", false;
        // The presence of "until" alone makes an event a waiting one, whether or not it also has a
        // kind.
        const bool waits = e.is_object() && e.contains("until");
        // A plain event must have "at". A waiting one may leave it out, but if it is there it has
        // to pass the same test, so -1 is refused in both cases.
        if ((!waits || e.contains("at")) && (!e.contains("at") || !isFinite(e["at"]) || e["at"].get<double>() < 0))
            return error = at + "\"at\" must be a number of seconds >= 0", false;
        ScriptEvent ev;
        // Kept because the sort at the end moves events away from their place in the file.
        ev.index = int(i);
        ev.at = e.contains("at") ? e["at"].get<double>() : 0.0;
        if (waits) {
            WatchPath p;
            std::string perr;
            if (!e["until"].is_string() || !WatchPath::parse(e["until"].get<std::string>(), p, perr))
                return error = at + "\"until\": " + (e["until"].is_string() ? perr : std::string("expected a path")), false;
            // Only the presence of "equals" is tested, so null is a legal value to wait for.
            if (!e.contains("equals")) return error = at + "\"until\" needs \"equals\": the value to wait for", false;
            if (e.contains("timeout") && (!isFinite(e["timeout"]) || e["timeout"].get<double>() <= 0 ||
                                          e["timeout"].get<double>() > 1e6))
                return error = at + "\"timeout\" must be a number of seconds > 0", false;
            ev.until = e["until"].get<std::string>();
            ev.equals = e["equals"];
            if (e.contains("timeout")) ev.timeout = e["timeout"].get<double>();
        } else {
            // These two names are in the allowed set of each event, so the unknown-key test below
            // would let them through on a plain event; they have to be refused here.
            for (const char* k : {"equals", "timeout"})
                if (e.contains(k)) return error = at + "\"" + k + "\" belongs to an \"until\" event", false;
        }
        std::string kind;
        // The loop does not stop at the first match, because a second kind in the same event has
        // to be found and refused.
        for (const auto& k : kinds)
            if (e.contains(k)) {
                if (!kind.empty()) return error = at + "has both \"" + kind + "\" and \"" + k + "\"", false;
                kind = k;
            }
        if (kind.empty() && !waits)
            return error = at + "needs one of key, axis, pointer, click, call, set, load, button, capture, pad, padAxis", false;
        // Starts with the keys common to the kinds; each branch below adds its own, and the set is
        // compared with the event's keys after the chain.
        std::set<std::string> allowed = {"at", "until", "equals", "timeout"};
        if (!kind.empty()) allowed.insert(kind);
        // A bare wait has no kind key, and a const subscript needs a key that exists, so the
        // reference is bound to "until" instead. The Wait branch does not use it.
        const json& v = kind.empty() ? e["until"] : e[kind];
        if (kind.empty()) {
            // Wait is for a condition with nothing to do afterwards. A condition combined with a
            // kind takes that kind's branch and is recognised by its non-empty until.
            ev.kind = ScriptEvent::Kind::Wait;
        } else if (kind == "key") {
            allowed.insert("down");
            if (!v.is_string()) return error = at + "\"key\" must be a key name", false;
            // Key::None is the lookup's answer for an unknown name, so it can never be scripted as
            // a key.
            const sl::Key k = sl::keyFromName(v.get<std::string>());
            if (k == sl::Key::None) return error = at + "unknown key '" + v.get<std::string>() + "'", false;
            if (!e.contains("down") || !e["down"].is_boolean()) return error = at + "\"down\" must be true or false", false;
            ev.kind = ScriptEvent::Kind::Key;
            ev.name = v.get<std::string>();
            ev.key = int(k);
            ev.down = e["down"].get<bool>();
        } else if (kind == "axis") {
            allowed.insert("value");
            if (!v.is_string() || v.get<std::string>().empty()) return error = at + "\"axis\" must be an axis name", false;
            // A missing value and a null one differ: null is a request to release the axis, a
            // missing one is a mistake in the script.
            if (!e.contains("value")) return error = at + "\"value\" is missing (a number, or null to release)", false;
            const json& val = e["value"];
            if (val.is_null()) {
                ev.value.reset();
            } else if (isFinite(val) && std::fabs(val.get<double>()) <= 1e6) {
                // The limit of 1e6 is tested on the double, which keeps the conversion to float
                // from overflowing.
                ev.value = val.get<float>();
            } else {
                return error = at + "\"value\" must be a finite number or null", false;
            }
            ev.kind = ScriptEvent::Kind::Axis;
            ev.name = v.get<std::string>();
        } else if (kind == "pointer") {
            allowed.insert({"id", "pos", "on"});
            if (!v.is_string()) return error = at + "\"pointer\" must be \"down\", \"move\" or \"up\"", false;
            const std::string ph = v.get<std::string>();
            if (ph == "down") ev.phase = ScriptEvent::Phase::Down;
            else if (ph == "move") ev.phase = ScriptEvent::Phase::Move;
            else if (ph == "up") ev.phase = ScriptEvent::Phase::Up;
            else return error = at + "\"pointer\" must be \"down\", \"move\" or \"up\"", false;
            // Without "id" the pointer is touch 0, the default of ScriptEvent. The mouse gets -1,
            // which no touch can have because touch numbers start at 0.
            if (e.contains("id")) {
                const json& id = e["id"];
                if (id == "mouse") ev.pointerId = -1;
                else if ((id.is_number_integer() || id.is_number_unsigned()) && id.get<std::int64_t>() >= 0 &&
                         id.get<std::int64_t>() < 1000)
                    ev.pointerId = id.get<int>();
                else return error = at + "\"id\" must be a touch number 0..999 or \"mouse\"", false;
            }
            const bool hasPos = e.contains("pos"), hasOn = e.contains("on");
            // The two flags are equal both when neither key is given and when both are, so one
            // comparison catches the two mistakes.
            if (hasPos == hasOn) return error = at + "give exactly one of \"pos\" and \"on\"", false;
            if (hasPos) {
                const json& p = e["pos"];
                if (!p.is_array() || p.size() != 2 || !isFinite(p[0]) || !isFinite(p[1]))
                    return error = at + "\"pos\" must be [X,Y] in screen pixels", false;
                ev.hasPos = true;
                ev.pos = glm::vec2(p[0].get<float>(), p[1].get<float>());
            } else {
                if (!absolutePath(e["on"])) return error = at + "\"on\" must be an object path like /HUD/Button", false;
                // The path is stored and hasPos stays false, which tells the user of the event to
                // aim at the element's centre.
                ev.name = e["on"].get<std::string>();
            }
            ev.kind = ScriptEvent::Kind::Pointer;
        } else if (kind == "click") {
            if (!absolutePath(v)) return error = at + "\"click\" must be an object path like /HUD/Button", false;
            ev.kind = ScriptEvent::Kind::Click;
            ev.name = v.get<std::string>();
            // A click is made with the mouse; the default of 0 would make it a touch.
            ev.pointerId = -1;
        } else if (kind == "call") {
            allowed.insert("args");
            WatchPath p;
            std::string perr;
            // parseCall checks the form only. Whether the object has such an operation is found
            // out in WatchPath::call, when there is a scene.
            if (!v.is_string() || !WatchPath::parseCall(v.get<std::string>(), p, perr))
                return error = at + "\"call\": " + (v.is_string() ? perr : std::string("expected /Object:Type.operation")), false;
            ev.args = e.contains("args") ? e["args"] : json::array();
            if (!ev.args.is_array() || ev.args.size() > 1) return error = at + "\"args\" must be [] or [one value]", false;
            // An argument is a single scalar: null, arrays and objects are refused before the run
            // starts.
            if (ev.args.size() == 1 && !(ev.args[0].is_boolean() || ev.args[0].is_string() || isFinite(ev.args[0])))
                return error = at + "the argument must be a bool, number or string", false;
            ev.kind = ScriptEvent::Kind::Call;
            ev.name = v.get<std::string>();
        } else if (kind == "set") {
            allowed.insert("value");
            WatchPath p;
            std::string perr;
            if (!v.is_string() || !WatchPath::parse(v.get<std::string>(), p, perr))
                return error = at + "\"set\": " + (v.is_string() ? perr : std::string("expected a path")), false;
            // settable() relies on parse() having accepted the path, since it uses the object
            // property's entry without a null test. Keep this order.
            if (!p.settable(perr)) return error = at + "\"set\": " + perr, false;
            if (!e.contains("value")) return error = at + "\"value\" is missing", false;
            ev.kind = ScriptEvent::Kind::Set;
            ev.name = v.get<std::string>();
            // The value goes into args unchecked, as its type depends on the field, which
            // WatchPath::write looks up in the live scene.
            ev.args = e["value"];
        } else if (kind == "button") {
            allowed.insert("down");
            const std::string b = v.is_string() ? v.get<std::string>() : "";
            if (b != "left" && b != "right" && b != "middle")
                return error = at + "\"button\" must be \"left\", \"right\" or \"middle\"", false;
            if (!e.contains("down") || !e["down"].is_boolean()) return error = at + "\"down\" must be true or false", false;
            ev.kind = ScriptEvent::Kind::Button;
            ev.name = b;
            // The name was checked above, so the last case can only be "middle".
            ev.key = b == "left" ? 0 : b == "right" ? 1 : 2;
            ev.down = e["down"].get<bool>();
        } else if (kind == "capture") {
            if (!v.is_boolean()) return error = at + "\"capture\" must be true or false", false;
            ev.kind = ScriptEvent::Kind::Capture;
            // down doubles as the on or off state of the capture.
            ev.down = v.get<bool>();
        } else if (kind == "pad") {
            allowed.insert("down");
            // Count serves as "no such button", both for a value that is not a string and for an
            // unknown name, so one test covers the two.
            const sl::PadButton b = v.is_string() ? sl::padButtonFromName(v.get<std::string>().c_str()) : sl::PadButton::Count;
            if (b == sl::PadButton::Count) return error = at + "\"pad\" must be a gamepad button name such as \"A\"", false;
            if (!e.contains("down") || !e["down"].is_boolean()) return error = at + "\"down\" must be true or false", false;
            ev.kind = ScriptEvent::Kind::Pad;
            ev.name = v.get<std::string>();
            ev.key = int(b);
            ev.down = e["down"].get<bool>();
        } else if (kind == "padAxis") {
            allowed.insert("value");
            const sl::PadAxis a = v.is_string() ? sl::padAxisFromName(v.get<std::string>().c_str()) : sl::PadAxis::Count;
            if (a == sl::PadAxis::Count) return error = at + "\"padAxis\" must be a gamepad axis name such as \"LeftX\"", false;
            // Unlike "axis", null is refused here: a pad axis is let go by setting it to 0.
            if (!e.contains("value") || !isFinite(e["value"]) || std::fabs(e["value"].get<double>()) > 1)
                return error = at + "\"value\" must be a number -1..1", false;
            ev.kind = ScriptEvent::Kind::PadAxis;
            ev.name = v.get<std::string>();
            ev.key = int(a);
            ev.value = e["value"].get<float>();
        } else {
            if (!v.is_string() || v.get<std::string>().empty()) return error = at + "\"load\" must be a level name", false;
            ev.kind = ScriptEvent::Kind::Load;
            ev.name = v.get<std::string>();
        }
        // Has to come after the chain, when the kind's own keys have joined the set. A "click"
        // with a "down" fails here, for example, while a "key" with one passes.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!allowed.count(it.key()))
                return error = at + "unknown key '" + it.key() + "' for " + (kind.empty() ? std::string("a wait") : "a " + kind + " event"), false;
        events.push_back(std::move(ev));
    }
    // The sort must be stable, so that events at the same time keep their file order, such as a
    // key going down and up. A wait without "at" counts as 0: times 2, none, 1 in the file come
    // out as indexes 1, 2, 0.
    std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.at < b.at; });
    // Nothing from here on can be refused, so out changes as a whole or not at all.
    out.events = std::move(events);
    out.track = std::move(track);
    out.frames = frames;
    out.width = width;
    out.height = height;
    return true;
}

} // namespace app
