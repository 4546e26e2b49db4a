/*
 * Turns the JSON text of an animation controller into a shared, read-only AnimatorController,
 * giving up on the whole document at the first error. load() asks the cache, reads the file and
 * hands the text to parse(), which first merges a chain of base documents while they are still
 * JSON, then converts the merged result. Names become list indices on the way, so the order is
 * fixed: parameters before the states and conditions that refer to them, and a layer's states
 * before its transitions. The helpers share a Ctx, which carries the source name and the caller's
 * error string.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimDataPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace sl {

using json = nlohmann::json;

namespace {

// Where an error message goes and which document it speaks of. The error string belongs to the
// caller and must outlive the Ctx.
struct Ctx {
    std::string source;
    std::string* error;
    // Returns false in every case, so that a bool helper can write "return c.fail(...)". Functions
    // that return a pointer write "return c.fail(...), nullptr": the comma operator runs fail()
    // first and then yields the null.
    bool fail(const std::string& where, const std::string& why) {
        *error = source + ": " + where + ": " + why;
        return false;
    }
};

// Reads an optional number. A missing key counts as success and leaves out as it was, so whatever
// the caller stored there beforehand is the default.
bool getNumber(Ctx& c, const json& j, const char* key, float& out, const std::string& where) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) return c.fail(where + "." + key, "expected a number");
    const double v = j[key].get<double>();
    if (!std::isfinite(v)) return c.fail(where + "." + key, "not a finite number");
    out = static_cast<float>(v);
    return true;
}
bool getBool(Ctx& c, const json& j, const char* key, bool& out, const std::string& where) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return c.fail(where + "." + key, "expected true or false");
    out = j[key].get<bool>();
    return true;
}
// Reads a text, which may be optional or required. An empty text passes even when required; a
// caller that cannot accept one tests for it afterwards, as parse() does for parameter names.
bool getText(Ctx& c, const json& j, const char* key, std::string& out, const std::string& where, bool required) {
    if (!j.contains(key)) return required ? c.fail(where + "." + key, "missing") : true;
    if (!j[key].is_string()) return c.fail(where + "." + key, "expected a text");
    out = j[key].get<std::string>();
    return true;
}

// Fills t from one JSON entry. It needs the complete parameter list in ctl and all states of the
// layer, because it stores both as indices. from is the source state's index, or -1 for a
// transition that may start in any state; the caller files the result under the matching list.
bool parseTransition(Ctx& c, const json& j, const std::string& where, const AnimatorController& ctl, AnimatorLayer& layer,
                     int from, AnimatorTransition& t) {
    t.from = from;
    std::string to;
    if (!getText(c, j, "to", to, where, true)) return false;
    int toIndex = -1;
    // The loop has no break, yet at most one state can match, since parse() refuses two states of
    // the same name on one layer.
    for (std::size_t s = 0; s < layer.states.size(); ++s)
        if (layer.states[s].name == to) toIndex = int(s);
    if (toIndex < 0) return c.fail(where + ".to", "no state named '" + to + "' on layer '" + layer.name + "'");
    t.to = toIndex;
    // The || chain stops at the first failed read, so the message of that failure is the one
    // reported. Keys that are absent keep the initial values of AnimatorTransition.
    if (!getBool(c, j, "hasExitTime", t.hasExitTime, where) || !getNumber(c, j, "exitTime", t.exitTime, where) ||
        !getNumber(c, j, "duration", t.duration, where) || !getNumber(c, j, "offset", t.offset, where) ||
        !getBool(c, j, "canTransitionToSelf", t.canTransitionToSelf, where))
        return false;
    if (t.duration < 0) return c.fail(where + ".duration", "must not be negative");
    // There is no upper limit: normalised time keeps rising past 1, so an exit time of 2.5 means
    // the middle of the third pass.
    if (t.exitTime < 0) return c.fail(where + ".exitTime", "must not be negative");
    if (j.contains("conditions")) {
        if (!j["conditions"].is_array()) return c.fail(where + ".conditions", "expected a list");
        for (std::size_t k = 0; k < j["conditions"].size(); ++k) {
            const json& cj = j["conditions"][k];
            const std::string cw = where + ".conditions[" + std::to_string(k) + "]";
            if (!cj.is_object()) return c.fail(cw, "expected an object");
            AnimatorCondition cond;
            // The mode defaults to "if", which fits bools and triggers alone. A condition on a
            // float or an int therefore has to name its mode, or it fails the check below.
            std::string pname, mode = "if";
            if (!getText(c, cj, "parameter", pname, cw, true) || !getText(c, cj, "mode", mode, cw, false) ||
                !getNumber(c, cj, "value", cond.threshold, cw))
                return false;
            cond.parameter = ctl.findParameter(pname);
            if (cond.parameter < 0) return c.fail(cw + ".parameter", "no parameter named '" + pname + "'");
            const auto type = ctl.parameters[cond.parameter].type;
            // Built once, on the first condition parsed, and reused by later calls.
            static const std::map<std::string, AnimatorConditionMode> modes = {
                {"if", AnimatorConditionMode::If},         {"ifNot", AnimatorConditionMode::IfNot},
                {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
                {"equals", AnimatorConditionMode::Equals}, {"notEqual", AnimatorConditionMode::NotEqual}};
            auto it = modes.find(mode);
            if (it == modes.end()) return c.fail(cw + ".mode", "unknown mode '" + mode + "'");
            cond.mode = it->second;
            // Bools and triggers take if and ifNot; floats take greater and less; ints take
            // greater, less, equals and notEqual. So "equals" on a float is refused, while the
            // same mode on an int passes.
            const bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool fits = boolish ? (cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot)
                              : type == AnimatorParameterType::Float
                                  ? (cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less)
                                  : (cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot);
            if (!fits) return c.fail(cw + ".mode", "'" + mode + "' does not apply to parameter '" + pname + "'");
            t.conditions.push_back(cond);
        }
    }
    return true;
}

// ---- variants: a controller that names a base controller and lays its own parts over it ----

constexpr int kMaxBaseDepth = 8;

// The layer's name as the parser gives it: its own, or "Layer<index>".
std::string layerName(const json& layer, std::size_t index) {
    if (layer.is_object() && layer.contains("name") && layer["name"].is_string()) return layer["name"].get<std::string>();
    return "Layer" + std::to_string(index);
}

// Finds the first entry with this name, or null. For layers a nameless entry answers to its
// positional name, so a variant can reach the second unnamed layer of its base as "Layer1". The
// pointer leads into the list and must not be kept across a push_back on it.
json* namedEntry(json& list, const std::string& name, bool layers) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        json& e = list[i];
        if (!e.is_object()) continue;
        if (layers ? layerName(e, i) == name : (e.contains("name") && e["name"] == name)) return &e;
    }
    return nullptr;
}

// Adds copies of src's entries behind those of dst. The callers pass dst through operator[], which
// creates a null value for a missing key; the is_array test turns that null into an empty list
// first.
bool appendAll(Ctx& c, json& dst, const json& src, const std::string& where) {
    if (!src.is_array()) return c.fail(where, "expected a list");
    if (!dst.is_array()) dst = json::array();
    for (const json& e : src) dst.push_back(e);
    return true;
}

// Keys of the variant replace those of the base whole, except events, which add up. Base {speed 1,
// events [a]} under variant {speed 2, events [b]} gives speed 2 and events [a, b]. A blend is
// replaced as one piece; its motions are not merged.
bool overlayState(Ctx& c, json& state, const json& sj, const std::string& sw) {
    for (auto it = sj.begin(); it != sj.end(); ++it) {
        if (it.key() == "events") {
            if (!appendAll(c, state["events"], *it, sw + ".events")) return false;
        } else {
            state[it.key()] = *it;
        }
    }
    return true;
}

bool overlayLayer(Ctx& c, json& layer, const json& lj, const std::string& lw) {
    for (auto it = lj.begin(); it != lj.end(); ++it) {
        if (it.key() == "transitions") {
            // The base's transitions stay ahead of the variant's. Order counts, because the first
            // transition whose conditions hold is the one taken: an added transition acts only
            // where no earlier one of its list applies.
            if (!appendAll(c, layer["transitions"], *it, lw + ".transitions")) return false;
        } else if (it.key() == "states") {
            if (!it->is_array()) return c.fail(lw + ".states", "expected a list");
            json& states = layer["states"];
            if (!states.is_array()) states = json::array();
            for (std::size_t si = 0; si < it->size(); ++si) {
                const json& sj = (*it)[si];
                const std::string sw = lw + ".states[" + std::to_string(si) + "]";
                if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
                    return c.fail(sw + ".name", "missing");
                // The name decides between changing and adding: a known state is overlaid in place
                // and keeps its position, an unknown one goes to the end. It must then be complete
                // in itself, as there is nothing beneath it to supply missing keys.
                if (json* base = namedEntry(states, sj["name"].get<std::string>(), false)) {
                    if (!overlayState(c, *base, sj, sw)) return false;
                } else {
                    states.push_back(sj);
                }
            }
        } else {
            // Other keys, such as weight, mask or defaultState, replace the base's value. This
            // also writes the name, so a base layer that was matched by its positional name now
            // carries it explicitly.
            layer[it.key()] = *it;
        }
    }
    return true;
}

// Lays `variant` over `base`, both controller documents.
bool overlay(Ctx& c, json& base, const json& variant) {
    for (auto it = variant.begin(); it != variant.end(); ++it) {
        const std::string& key = it.key();
        // The link has been followed by the time of the overlay, so it is not copied; the merged
        // document has no base key.
        if (key == "base") continue;
        if (key == "parameters") {
            // Parameters are appended without matching names. A variant that repeats a parameter
            // of its base therefore fails later in parse() as "declared twice"; it can add
            // parameters but not change a base's default.
            if (!appendAll(c, base["parameters"], *it, "parameters")) return false;
        } else if (key == "layers") {
            if (!it->is_array()) return c.fail("layers", "expected a list");
            json& layers = base["layers"];
            if (!layers.is_array()) layers = json::array();
            for (std::size_t li = 0; li < it->size(); ++li) {
                const json& lj = (*it)[li];
                const std::string lw = "layers[" + std::to_string(li) + "]";
                if (!lj.is_object() || !lj.contains("name") || !lj["name"].is_string())
                    return c.fail(lw + ".name", "a variant names each layer it changes or adds");
                if (json* target = namedEntry(layers, lj["name"].get<std::string>(), true)) {
                    if (!overlayLayer(c, *target, lj, lw)) return false;
                } else {
                    layers.push_back(lj);
                }
            }
        } else {
            base[key] = *it;
        }
    }
    return true;
}

// Replaces a document that names a base by the base with the document laid over it; a base may
// name a base of its own. `chain` holds the files being read (cycles).
bool resolveBase(Ctx& c, json& root, std::vector<std::string>& chain) {
    if (!root.is_object() || !root.contains("base")) return true;
    if (!root["base"].is_string()) return c.fail("base", "expected the data-relative file of a controller");
    const std::string name = root["base"].get<std::string>();
    // Names are compared exactly as written in the documents. The first entry of the chain is the
    // source string given to parse(), the later ones are the base names followed so far.
    if (std::find(chain.begin(), chain.end(), name) != chain.end())
        return c.fail("base", "'" + name + "' is its own base");
    // The chain already holds the starting document, so sizes 1 to 7 may read one more file: at
    // most seven bases lie beneath a controller.
    if (int(chain.size()) >= kMaxBaseDepth) return c.fail("base", "bases nested too deep");
    std::string path, text, error;
    if (!resolveAnimDataPath(name, path, error)) return c.fail("base", error);
    if (!readAnimDataFile(path, text)) return c.fail("base", path + ": cannot be read");
    json base;
    try {
        base = json::parse(text);
    } catch (const std::exception& e) {
        return c.fail("base", path + ": not valid JSON: " + e.what());
    }
    chain.push_back(name);
    // Errors found inside the base are reported under the base's own path, but still land in the
    // same error string.
    Ctx inner{path, c.error};
    // The base is completed before anything is laid over it, so the merge runs from the deepest
    // document upwards. With A based on B and B based on C, B is laid over C first and A over that
    // result.
    if (!resolveBase(inner, base, chain)) return false;
    chain.pop_back();
    // Needed here because resolveBase() lets a document that is not an object pass unchanged, and
    // overlay() writes into the base by key.
    if (!base.is_object()) return c.fail("base", path + ": expected an object");
    if (!overlay(c, base, root)) return false;
    root = std::move(base);
    return true;
}

} // namespace

// Returns the index that conditions, blends and speed parameters store, or -1. The match is exact.
// parse() also calls it on the half-filled controller, to detect duplicates.
int AnimatorController::findParameter(const std::string& name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// Gives -1 for a layer out of range as well as for an unknown state, so a caller can pass an
// unchecked layer number.
int AnimatorController::findState(int layer, const std::string& name) const {
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& st = layers[layer].states;
    for (std::size_t i = 0; i < st.size(); ++i)
        if (st[i].name == name) return int(i);
    return -1;
}

// Builds a controller from text, or returns null with error set; a partly built one is never
// handed out. On success error is left alone, so the returned pointer is what tells the outcome.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const std::string& text, const std::string& source,
                                                                    std::string& error, const ClipLibrary& clips) {
    Ctx c{source, &error};
    json root;
    try {
        root = json::parse(text);
    } catch (const std::exception& e) {
        c.fail("(file)", std::string("not valid JSON: ") + e.what());
        return nullptr;
    }
    if (!root.is_object()) return c.fail("(file)", "expected an object"), nullptr;
    std::vector<std::string> chain{source};
    // From here on root is the merged document. Positions in later messages, such as
    // layers[0].transitions[5], count in the merged lists, where the base's entries come first,
    // and the messages carry the source of the outermost document.
    if (!resolveBase(c, root, chain)) return nullptr;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->source = source;
    if (root.contains("parameters")) {
        if (!root["parameters"].is_array()) return c.fail("parameters", "expected a list"), nullptr;
        for (std::size_t i = 0; i < root["parameters"].size(); ++i) {
            const json& pj = root["parameters"][i];
            const std::string w = "parameters[" + std::to_string(i) + "]";
            if (!pj.is_object()) return c.fail(w, "expected an object"), nullptr;
            AnimatorParameter p;
            std::string type;
            if (!getText(c, pj, "name", p.name, w, true) || !getText(c, pj, "type", type, w, true)) return nullptr;
            if (p.name.empty()) return c.fail(w + ".name", "must not be empty"), nullptr;
            // p is not in the list yet, so a hit can only be an earlier parameter of the same
            // name.
            if (ctl->findParameter(p.name) >= 0) return c.fail(w + ".name", "'" + p.name + "' is declared twice"), nullptr;
            if (type == "float") p.type = AnimatorParameterType::Float;
            else if (type == "int") p.type = AnimatorParameterType::Int;
            else if (type == "bool") p.type = AnimatorParameterType::Bool;
            else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
            else return c.fail(w + ".type", "unknown type '" + type + "'"), nullptr;
            // Defaults of every type are stored as a float, with true as 1 and false as 0. The
            // JSON type must suit the parameter: a float accepts 3 as well as 3.5, but an int
            // refuses 3.0, which JSON parsing yields as a floating-point number.
            if (pj.contains("default")) {
                const json& d = pj["default"];
                if (d.is_boolean() && (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger))
                    p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                else if (d.is_number() && std::isfinite(d.get<double>()) && p.type == AnimatorParameterType::Float)
                    p.defaultValue = d.get<float>();
                else if (d.is_number_integer() && p.type == AnimatorParameterType::Int)
                    p.defaultValue = float(d.get<int>());
                else return c.fail(w + ".default", "does not fit the type '" + type + "'"), nullptr;
            }
            ctl->parameters.push_back(p);
        }
    }
    if (!root.contains("layers") || !root["layers"].is_array() || root["layers"].empty())
        return c.fail("layers", "expected a list of at least one layer"), nullptr;
    for (std::size_t li = 0; li < root["layers"].size(); ++li) {
        const json& lj = root["layers"][li];
        const std::string lw = "layers[" + std::to_string(li) + "]";
        if (!lj.is_object()) return c.fail(lw, "expected an object"), nullptr;
        AnimatorLayer layer;
        // These values are set before the reads and survive when the keys are absent. The name
        // must follow the same pattern as layerName(), or variants would address unnamed layers by
        // a name they do not get. Only the first layer has an IK pass unless the document says
        // otherwise.
        layer.name = "Layer" + std::to_string(li);
        layer.ikPass = li == 0;
        if (!getText(c, lj, "name", layer.name, lw, false) || !getNumber(c, lj, "weight", layer.weight, lw) ||
            !getBool(c, lj, "ikPass", layer.ikPass, lw))
            return nullptr;
        // Out-of-range weights are pulled in rather than refused: 1.5 becomes 1 and -0.2 becomes
        // 0.
        layer.weight = std::clamp(layer.weight, 0.0f, 1.0f);
        // Leaving the mask out selects every bone. When a list is present, even an empty one, only
        // the bones it names are set here.
        if (lj.contains("mask")) {
            if (!lj["mask"].is_array()) return c.fail(lw + ".mask", "expected a list of bone names"), nullptr;
            for (std::size_t k = 0; k < lj["mask"].size(); ++k) {
                HumanBone b;
                if (!lj["mask"][k].is_string() || !humanBoneFromName(lj["mask"][k].get<std::string>(), b))
                    return c.fail(lw + ".mask[" + std::to_string(k) + "]", "not a bone name"), nullptr;
                layer.mask.set(static_cast<int>(b));
            }
        } else {
            layer.mask.set();
        }
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            return c.fail(lw + ".states", "expected a list of at least one state"), nullptr;
        for (std::size_t si = 0; si < lj["states"].size(); ++si) {
            const json& sj = lj["states"][si];
            const std::string sw = lw + ".states[" + std::to_string(si) + "]";
            if (!sj.is_object()) return c.fail(sw, "expected an object"), nullptr;
            AnimatorState st;
            std::string clip, speedParam;
            if (!getText(c, sj, "name", st.name, sw, true) || !getText(c, sj, "clip", clip, sw, false)) return nullptr;
            for (auto& other : layer.states)
                if (other.name == st.name) return c.fail(sw + ".name", "'" + st.name + "' is declared twice"), nullptr;
            // The clip supplies length, looping, root speed and events first; the keys read
            // afterwards override the first three. A clip of 1.2 seconds in a state with "length":
            // 2 gives a state of 2 seconds. Swapping the two steps would let the clip win.
            if (!clip.empty()) {
                st.clip = clips.find(clip);
                if (!st.clip) return c.fail(sw + ".clip", "no clip named '" + clip + "' in the clip library"), nullptr;
                st.length = st.clip->length;
                st.loop = st.clip->loop;
                st.rootSpeed = st.clip->rootSpeed;
                st.events = st.clip->events;
            }
            if (!getNumber(c, sj, "length", st.length, sw) || !getBool(c, sj, "loop", st.loop, sw) ||
                !getNumber(c, sj, "speed", st.speed, sw) || !getNumber(c, sj, "rootSpeed", st.rootSpeed, sw) ||
                !getText(c, sj, "speedParameter", speedParam, sw, false))
                return nullptr;
            // Tested after both sources of the length have been applied, and for blend states too,
            // which get no length from a clip.
            if (st.length <= 0) return c.fail(sw + ".length", "must be above 0 seconds"), nullptr;
            if (!speedParam.empty()) {
                st.speedParameter = ctl->findParameter(speedParam);
                if (st.speedParameter < 0 || ctl->parameters[st.speedParameter].type != AnimatorParameterType::Float)
                    return c.fail(sw + ".speedParameter", "no float parameter named '" + speedParam + "'"), nullptr;
            }
            if (sj.contains("blend")) {
                const json& bj = sj["blend"];
                const std::string bw = sw + ".blend";
                if (!bj.is_object()) return c.fail(bw, "expected an object"), nullptr;
                // Only one source of motion per state is accepted. A state with neither passes,
                // provided its length is valid.
                if (st.clip) return c.fail(bw, "a state has either a clip or a blend"), nullptr;
                std::string bp;
                if (!getText(c, bj, "parameter", bp, bw, true)) return nullptr;
                st.blendParameter = ctl->findParameter(bp);
                if (st.blendParameter < 0 || ctl->parameters[st.blendParameter].type != AnimatorParameterType::Float)
                    return c.fail(bw + ".parameter", "no float parameter named '" + bp + "'"), nullptr;
                if (!bj.contains("motions") || !bj["motions"].is_array() || bj["motions"].empty())
                    return c.fail(bw + ".motions", "expected a list of at least one motion"), nullptr;
                for (std::size_t k = 0; k < bj["motions"].size(); ++k) {
                    const json& mj = bj["motions"][k];
                    const std::string mw = bw + ".motions[" + std::to_string(k) + "]";
                    if (!mj.is_object()) return c.fail(mw, "expected an object"), nullptr;
                    std::string mclip;
                    BlendMotion m;
                    if (!getText(c, mj, "clip", mclip, mw, true) || !getNumber(c, mj, "threshold", m.threshold, mw))
                        return nullptr;
                    m.clip = clips.find(mclip);
                    if (!m.clip) return c.fail(mw + ".clip", "no clip named '" + mclip + "' in the clip library"), nullptr;
                    // Each threshold must lie strictly above the one before, so the list is sorted
                    // and free of equal neighbours. With 0, 1.5, 1.5 the third motion, motions[2],
                    // is refused.
                    if (!st.motions.empty() && m.threshold <= st.motions.back().threshold)
                        return c.fail(mw + ".threshold", "thresholds must rise"), nullptr;
                    st.motions.push_back(m);
                }
                // The first motion decides whether a blend loops, which overwrites the value read
                // earlier. That is why the loop key is read a second time: an explicit setting on
                // the state must still win. Lengths and events of the motions' clips are not
                // copied into the state here.
                st.loop = st.motions[0].clip->loop;
                if (!getBool(c, sj, "loop", st.loop, sw)) return nullptr;
            }
            if (sj.contains("events")) {
                if (!sj["events"].is_array()) return c.fail(sw + ".events", "expected a list"), nullptr;
                for (std::size_t k = 0; k < sj["events"].size(); ++k) {
                    const json& ej = sj["events"][k];
                    const std::string ew = sw + ".events[" + std::to_string(k) + "]";
                    if (!ej.is_object()) return c.fail(ew, "expected an object"), nullptr;
                    AnimationEventKey e;
                    if (!getText(c, ej, "name", e.name, ew, true)) return nullptr;
                    // Tested separately because getNumber() accepts a missing key, which would
                    // leave the event at its initial time without any message.
                    if (!ej.contains("time")) return c.fail(ew + ".time", "missing"), nullptr;
                    if (!getNumber(c, ej, "time", e.time, ew)) return nullptr;
                    if (e.time < 0 || e.time > 1) return c.fail(ew + ".time", "must be within 0..1"), nullptr;
                    // A state that repeats its clip's own event (same name, same time) means that
                    // event, not a second one: a footstep would otherwise sound twice at once.
                    bool repeat = false;
                    // Both name and time must be equal, the time exactly. With a clip event "step"
                    // at 0.25, a state's "step" at 0.25 is dropped and one at 0.3 is kept. Two
                    // equal entries in the state's own list are not compared with each other.
                    if (st.clip)
                        for (const AnimationEventKey& ce : st.clip->events)
                            if (ce.name == e.name && ce.time == e.time) repeat = true;
                    if (!repeat) st.events.push_back(e);
                }
            }
            // Puts the events in time order, although clip events and added ones were joined end
            // to end. The stable sort keeps that joining order among equal times, so at 0.5 a
            // clip's event comes before one the state adds.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
            layer.states.push_back(std::move(st));
        }
        std::string def;
        if (!getText(c, lj, "defaultState", def, lw, false)) return nullptr;
        if (!def.empty()) {
            // -1 marks "not found" during the search. Without a defaultState key the layer keeps
            // the initial value of AnimatorLayer.
            layer.defaultState = -1;
            for (std::size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == def) layer.defaultState = int(s);
            if (layer.defaultState < 0) return c.fail(lw + ".defaultState", "no state named '" + def + "'"), nullptr;
        }
        // One list per source state, indexed like states. It must be sized after the last state is
        // added and before the loop below indexes into it.
        layer.stateTransitions.resize(layer.states.size());
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array()) return c.fail(lw + ".transitions", "expected a list"), nullptr;
            for (std::size_t ti = 0; ti < lj["transitions"].size(); ++ti) {
                const json& tj = lj["transitions"][ti];
                const std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
                if (!tj.is_object()) return c.fail(tw, "expected an object"), nullptr;
                std::string from;
                if (!getText(c, tj, "from", from, tw, true)) return nullptr;
                int fromIndex = -1;
                // "any" is a reserved word here and leaves fromIndex at -1. A state that is itself
                // called "any" cannot be singled out as a source, though it can be a destination.
                if (from != "any") {
                    for (std::size_t s = 0; s < layer.states.size(); ++s)
                        if (layer.states[s].name == from) fromIndex = int(s);
                    if (fromIndex < 0) return c.fail(tw + ".from", "no state named '" + from + "'"), nullptr;
                }
                AnimatorTransition t;
                if (!parseTransition(c, tj, tw, *ctl, layer, fromIndex, t)) return nullptr;
                // Each list keeps the order of the document, which ranks the transitions that
                // share a source.
                if (fromIndex < 0) layer.anyTransitions.push_back(std::move(t));
                else layer.stateTransitions[fromIndex].push_back(std::move(t));
            }
        }
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

namespace {
// Controllers by the name passed to load(), not by resolved path, so two spellings of one file
// make two entries. The map takes no lock; calls that reach it must not overlap between threads.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}
} // namespace

// Returns the shared controller for a data-relative name, reading the file on first use. A cache
// hit does not touch error.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& name, std::string& error) {
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::string path, text;
    if (!resolveAnimDataPath(name, path, error)) {
        error = "controller " + error;
        return nullptr;
    }
    if (!readAnimDataFile(path, text)) {
        error = path + ": cannot be read";
        return nullptr;
    }
    auto ctl = parse(text, path, error);
    // Only successes are stored, so a failed file is read again on the next call. A stored
    // controller already contains its bases; later edits to any of those files show up only after
    // clearCache().
    if (ctl) cache()[name] = ctl;
    return ctl;
}

// Drops the cache's own references. Controllers still held elsewhere live on unchanged, and the
// next load() of a name builds a new object beside them.
void AnimatorController::clearCache() { cache().clear(); }

} // namespace sl
