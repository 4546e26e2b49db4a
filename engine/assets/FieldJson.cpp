/*
 * Converts described fields between their C++ values and JSON, choosing the conversion by the
 * alternative that a FieldRef holds. On the way in, read visits the reference and passes it to a
 * helper for its kind; a refusal returns false with a reason, and vectors, lists and bindings are
 * gathered in locals first so that the field keeps its old value. Handles and event bindings also
 * need the scene in the Context, because their JSON is a path that ScenePath has to find. On the
 * way out, write appends compact text to a string through appendFloat, appendString and appendVec.
 */
#include "engine/assets/FieldJson.h"

#include "engine/assets/ScenePath.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventListBase.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace sl {

using nlohmann::json;

namespace {

// The text carries its article where it needs one, so that it fits straight after "got" in
// expected(). Both integer kinds share one answer, because the parser stores non-negative integers
// as unsigned and negative ones as signed, a difference the author of a file never sees.
const char* kindOf(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// Builds the message for a wrong JSON type: a string where a number belongs gives "expected a
// number, got a string".
std::string expected(const char* what, const json& j) { return std::string("expected ") + what + ", got " + kindOf(j); }

// Both the double and its float form are tested, because a number can pass the first and fail the
// second: 1e39 is finite as a double but too large for a float. out is written last, so a refused
// number leaves it as it was.
bool readFloat(const json& j, float& out, std::string& error) {
    if (!j.is_number()) return error = expected("a number", j), false;
    const double d = j.get<double>();
    const float f = static_cast<float>(d);
    if (!std::isfinite(d) || !std::isfinite(f)) return error = "number is not finite", false;
    out = f;
    return true;
}

// Takes whole numbers in either spelling: 3 and 3.0 both give 3, while 3.5 is refused. out is
// written only once the value is known to fit.
bool readInt(const json& j, int& out, std::string& error) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // An unsigned value is compared as uint64, because read as signed it could turn into a
        // small negative number and pass: 18446744073709551615 would become -1. The limits
        // themselves are allowed, so 2147483647 passes and 2147483648 is refused.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      j.get<std::int64_t>() > std::numeric_limits<int>::max()))
            return error = "integer out of range", false;
        out = static_cast<int>(j.get<std::int64_t>());
        return true;
    }
    // A float counts as an integer only without a fraction and with a magnitude below 2^31, which
    // keeps the cast to int defined. Infinity and 2147483648.0 fall through to the error.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483648.0) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return error = expected("an integer", j), false;
}

// The array must hold exactly N numbers. Elements go straight into out, so a failure at index 2
// leaves the first two already written; callers therefore pass a local array and copy it to the
// field only on success.
template <int N>
bool readFloats(const json& j, float* out, std::string& error) {
    if (!j.is_array() || j.size() != N)
        return error = expected((std::string("an array of ") + std::to_string(N) + " numbers").c_str(), j), false;
    for (int i = 0; i < N; ++i)
        if (!readFloat(j[i], out[i], error)) return error = "element " + std::to_string(i) + ": " + error, false;
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; 'b' and 'B' both give 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A string goes through pairs of hex digits and an array through plain floats. In both forms a
// missing alpha stays at the 1 that c starts with, which is fully opaque.
bool readColor(const json& j, glm::vec4& out, std::string& error) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return error = "colour '" + s + "' is not #rrggbb or #rrggbbaa", false;
        float c[4] = {1, 1, 1, 1};
        // i steps over the digit pairs after '#' while k counts the channels. In "#ff8000" the
        // pairs ff, 80 and 00 give 1, 128/255 = 0.502 and 0, and c[3] keeps its 1. The length test
        // above, 7 or 9, guarantees that s[i + 1] exists.
        for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return error = "colour '" + s + "' has a non-hex digit", false;
            c[k] = float(hi * 16 + lo) / 255.0f;
        }
        out = glm::vec4(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!readFloat(j[i], c[i], error)) return false;
        out = glm::vec4(c[0], c[1], c[2], c[3]);
        return true;
    }
    return error = expected("\"#rrggbb\" or [r,g,b(,a)]", j), false;
}

// A number is taken as the bits themselves. A list sets bit 1 << layer for each entry, so layer 3
// adds 8 and naming it twice changes nothing. The list is gathered in m, so an unknown name
// halfway through leaves out untouched.
bool readMask(const json& j, LayerMask& out, std::string& error) {
    if (j.is_number_unsigned() || j.is_number_integer()) {
        // An unsigned number too large for int64 comes out negative here, so the test below
        // refuses it together with written negatives. The largest mask accepted is 4294967295, all
        // 32 bits.
        const std::int64_t v = j.get<std::int64_t>();
        if (v < 0 || v > 0xffffffffLL) return error = "layer mask out of range", false;
        out.bits = static_cast<std::uint32_t>(v);
        return true;
    }
    if (!j.is_array()) return error = expected("layer bits or a list of layers", j), false;
    LayerMask m;
    for (const json& e : j) {
        int layer = -1;
        if (e.is_string()) {
            layer = Layers::nameToLayer(e.get<std::string>());
            if (layer < 0) return error = "unknown layer '" + e.get<std::string>() + "'", false;
        } else if (e.is_number_integer() || e.is_number_unsigned()) {
            layer = e.get<int>();
            // The test looks at the int64 value and not at layer, because 4294967297 narrowed to
            // int would pass for layer 1. It also has to come before the shift below, which is
            // undefined for a count of 32 or more.
            if (e.get<std::int64_t>() < 0 || e.get<std::int64_t>() >= 32) return error = "layer out of range", false;
        } else {
            return error = expected("a layer name or index", e), false;
        }
        m.bits |= 1u << layer;
    }
    out = m;
    return true;
}

// null clears a reference and needs no scene, while a path needs one. ctx.base is the start of
// relative paths, and accepts goes to ScenePath with it. A path that finds nothing is an error,
// not a null reference.
bool resolveRef(const json& j, AcceptsFn accepts, const FieldJson::Context& ctx, Referenceable*& out,
                std::string& error) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return error = expected("a path or null", j), false;
    if (!ctx.scene) return error = "references cannot be set here", false;
    out = ScenePath::resolve(*ctx.scene, j.get<std::string>(), ctx.base, accepts, error);
    if (!out) error = "unresolved reference: " + error;
    return out != nullptr;
}

// Builds the whole list in out and moves it into the event at the end, so one bad binding leaves
// the event's old bindings in place, and an empty array clears them. Messages carry the binding's
// index, counted from 0.
bool readBindings(const json& j, EventListBase& ev, const FieldJson::Context& ctx, std::string& error) {
    if (!j.is_array()) return error = expected("an array of bindings", j), false;
    if (!ctx.scene) return error = "event bindings cannot be set here", false;
    std::vector<EventListBase::Binding> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& b = j[i];
        const std::string at = "binding " + std::to_string(i) + ": ";
        if (!b.is_object()) return error = at + expected("an object", b), false;
        // Unknown keys are refused so that a misspelt "arg" is reported and does not quietly leave
        // the operation without its constant.
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg")
                return error = at + "unknown key '" + it.key() + "'", false;
        if (!b.contains("target") || !b["target"].is_string()) return error = at + "needs \"target\": a path", false;
        if (!b.contains("op") || !b["op"].is_string()) return error = at + "needs \"op\": an operation name", false;
        const std::string ref = b["target"].get<std::string>();
        const std::string op = b["op"].get<std::string>();
        std::string objPath, type;
        if (!ScenePath::split(ref, objPath, type)) return error = at + "malformed reference '" + ref + "'", false;
        SceneObject* o = ScenePath::findObject(*ctx.scene, objPath, ctx.base);
        if (!o) return error = at + "unresolved reference: no object at '" + objPath + "'", false;
        Component* target = nullptr;
        ArgType argType = ArgType::None;
        bool typeSeen = false;
        // With no type in the path, the first live component that knows the operation becomes the
        // target; with one, components of other types are passed over. typeSeen tells a missing
        // component from one that lacks the operation, since the two get different messages.
        for (auto& c : o->components()) {
            if (c->destroyed() || (!type.empty() && type != c->typeName())) continue;
            typeSeen = true;
            if (c->findOperation(op, &argType)) {
                target = c.get();
                break;
            }
        }
        if (!type.empty() && !typeSeen) return error = at + "unresolved reference: '" + objPath + "' has no component " + type, false;
        if (!target)
            return error = at + "unknown operation '" + op + "' on '" + ref + "'", false;
        EventListBase::Binding bind;
        bind.target.reset(target);
        bind.operation = op;
        // A written argument is converted to the operation's type now, while the file is read, so
        // a wrong constant is reported at load and not when the event fires.
        if (b.contains("arg")) {
            if (argType == ArgType::None) return error = at + "operation '" + op + "' takes no argument", false;
            std::string e;
            if (!FieldJson::toValue(b["arg"], argType, bind.constant, e)) return error = at + "arg: " + e, false;
        } else if (argType != ArgType::None) {
            // With no constant, the event's own argument has to serve. Equal types fit, and an Int
            // event may feed a Float operation, but a Float event does not fit an Int operation,
            // where the fraction would be lost.
            const ArgType evType = ev.argType();
            const bool fits = evType == argType || (argType == ArgType::Float && evType == ArgType::Int);
            if (!fits)
                return error = at + "operation '" + op + "' takes a " + argTypeName(argType) +
                               " argument that this event does not pass; give \"arg\"",
                       false;
            bind.useEventArg = true;
        }
        out.push_back(std::move(bind));
    }
    ev.bindings = std::move(out);
    return true;
}

// Converts into a new vector and moves it over the old one only when every element has passed, so
// a list is replaced whole and not merged. The callback gives the bare reason and the index is put
// in front: "element 2: expected a number, got null".
template <class T, class F>
bool readList(const json& j, std::vector<T>& out, std::string& error, F&& one) {
    if (!j.is_array()) return error = expected("an array", j), false;
    std::vector<T> v(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!one(j[i], v[i], error)) return error = "element " + std::to_string(i) + ": " + error, false;
    out = std::move(v);
    return true;
}

// Reads n floats lying in a row from v, so callers pass the address of a vector's first component
// or the data of a list. With n = 0 nothing is read and the text is "[]".
void appendVec(std::string& out, const float* v, int n) {
    out += '[';
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        FieldJson::appendFloat(out, v[i]);
    }
    out += ']';
}

} // namespace

// These are the kinds whose JSON holds paths and whose reading uses ctx. A new kind that resolves
// paths has to be added here too, or LevelLoader would read it in its first pass, with an empty
// Context and before all objects exist.
bool FieldJson::isReference(const FieldRef& f) {
    return std::holds_alternative<HandleField>(f) || std::holds_alternative<HandleListField>(f) ||
           std::holds_alternative<EventField>(f);
}

// Each case stores the C++ type that belongs to the argument type, so the JSON number 2 becomes an
// int for an Int operation and a float for a Float one. Numbers go through readInt and readFloat
// and so follow the same limits as fields.
bool FieldJson::toValue(const json& j, ArgType type, Value& out, std::string& error) {
    switch (type) {
    case ArgType::None:
        if (!j.is_null()) return error = "the operation takes no argument", false;
        out = Value{};
        return true;
    case ArgType::Bool:
        if (!j.is_boolean()) return error = expected("a bool", j), false;
        out = j.get<bool>();
        return true;
    case ArgType::Int: {
        int v;
        if (!readInt(j, v, error)) return false;
        out = v;
        return true;
    }
    case ArgType::Float: {
        float v;
        if (!readFloat(j, v, error)) return false;
        out = v;
        return true;
    }
    case ArgType::Text:
        if (!j.is_string()) return error = expected("a string", j), false;
        out = j.get<std::string>();
        return true;
    }
    return false;
}

// The limits are tested after conversion, on what the field would hold and not on the JSON. An
// unbounded range goes straight to the plain read and saves the copy.
bool FieldJson::read(const FieldRef& f, const json& j, const Context& ctx, std::string& error, const FieldRange& range) {
    if (!range.bounded()) return read(f, j, ctx, error);
    return std::visit(
        [&](auto ref) -> bool {
            using T = decltype(ref);
            // Plain values are held in the FieldRef as pointers, so the value behind them can be
            // copied and tested. Handles and events are held as small structs instead; the range
            // is not applied to them.
            if constexpr (std::is_pointer_v<T>) {
                // Read into a copy, so that a refused value leaves the field as it was.
                auto copy = *ref;
                const FieldRef tmp(&copy);
                if (!read(tmp, j, ctx, error) || !fieldInRange(tmp, range, error)) return false;
                *ref = std::move(copy);
                return true;
            } else {
                return read(f, j, ctx, error);
            }
        },
        f);
}

// The visit compiles one branch for each alternative of FieldRef, and the last branch stops the
// build when a new kind has none. A branch touches the field only after its last check, which is
// what keeps a refused value from changing it.
bool FieldJson::read(const FieldRef& f, const json& j, const Context& ctx, std::string& error) {
    return std::visit(
        [&](auto ref) -> bool {
            using T = decltype(ref);
            if constexpr (std::is_same_v<T, bool*>) {
                if (!j.is_boolean()) return error = expected("a bool", j), false;
                *ref = j.get<bool>();
                return true;
            } else if constexpr (std::is_same_v<T, int*>) {
                return readInt(j, *ref, error);
            } else if constexpr (std::is_same_v<T, float*>) {
                return readFloat(j, *ref, error);
            } else if constexpr (std::is_same_v<T, std::string*>) {
                if (!j.is_string()) return error = expected("a string", j), false;
                *ref = j.get<std::string>();
                return true;
            } else if constexpr (std::is_same_v<T, glm::vec2*>) {
                float v[2];
                if (!readFloats<2>(j, v, error)) return false;
                *ref = glm::vec2(v[0], v[1]);
                return true;
            } else if constexpr (std::is_same_v<T, glm::vec3*>) {
                float v[3];
                if (!readFloats<3>(j, v, error)) return false;
                *ref = glm::vec3(v[0], v[1], v[2]);
                return true;
            } else if constexpr (std::is_same_v<T, glm::vec4*>) {
                float v[4];
                if (!readFloats<4>(j, v, error)) return false;
                *ref = glm::vec4(v[0], v[1], v[2], v[3]);
                return true;
            } else if constexpr (std::is_same_v<T, glm::quat*>) {
                float v[4];
                // The array's length alone picks the form: three numbers are Euler angles, and
                // anything else has to be the four components or gets the message that names both
                // forms.
                if (j.is_array() && j.size() == 3) {
                    if (!readFloats<3>(j, v, error)) return false;
                    *ref = Transform::fromEuler(glm::vec3(v[0], v[1], v[2]));
                    return true;
                }
                if (!readFloats<4>(j, v, error)) return error = "expected [x,y,z,w] or three Euler angles", false;
                // The constructor takes w first, while the JSON order is x, y, z, w. The result is
                // scaled to unit length, so [0, 0, 0, 2] becomes the identity [0, 0, 0, 1]. A
                // length near zero has no direction to keep, and dividing by it would give useless
                // numbers.
                glm::quat q(v[3], v[0], v[1], v[2]);
                const float len = glm::length(q);
                if (len < 1e-6f) return error = "rotation quaternion has zero length", false;
                *ref = q / len;
                return true;
            } else if constexpr (std::is_same_v<T, LayerMask*>) {
                return readMask(j, *ref, error);
            } else if constexpr (std::is_same_v<T, Color*>) {
                return readColor(j, ref->rgba, error);
            } else if constexpr (std::is_same_v<T, std::vector<float>*>) {
                return readList(j, *ref, error, [](const json& e, float& o, std::string& err) { return readFloat(e, o, err); });
            } else if constexpr (std::is_same_v<T, std::vector<int>*>) {
                return readList(j, *ref, error, [](const json& e, int& o, std::string& err) { return readInt(e, o, err); });
            } else if constexpr (std::is_same_v<T, std::vector<std::string>*>) {
                return readList(j, *ref, error, [](const json& e, std::string& o, std::string& err) {
                    if (!e.is_string()) return err = expected("a string", e), false;
                    o = e.get<std::string>();
                    return true;
                });
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec2>*>) {
                return readList(j, *ref, error, [](const json& e, glm::vec2& o, std::string& err) {
                    float v[2];
                    if (!readFloats<2>(e, v, err)) return false;
                    o = glm::vec2(v[0], v[1]);
                    return true;
                });
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec3>*>) {
                return readList(j, *ref, error, [](const json& e, glm::vec3& o, std::string& err) {
                    float v[3];
                    if (!readFloats<3>(e, v, err)) return false;
                    o = glm::vec3(v[0], v[1], v[2]);
                    return true;
                });
            } else if constexpr (std::is_same_v<T, HandleField>) {
                Referenceable* r = nullptr;
                if (!resolveRef(j, ref.accepts, ctx, r, error)) return false;
                ref.handle->reset(r);
                return true;
            } else if constexpr (std::is_same_v<T, HandleListField>) {
                if (!j.is_array()) return error = expected("an array of paths", j), false;
                // All paths are resolved before the list is touched, because resizing first would
                // leave it half filled when a later path fails. A null element still takes its
                // place in the list, so the positions stay as written.
                std::vector<Referenceable*> targets(j.size());
                for (std::size_t i = 0; i < j.size(); ++i)
                    if (!resolveRef(j[i], ref.accepts, ctx, targets[i], error))
                        return error = "element " + std::to_string(i) + ": " + error, false;
                ref.resize(ref.list, targets.size());
                for (std::size_t i = 0; i < targets.size(); ++i) ref.at(ref.list, i).reset(targets[i]);
                return true;
            } else if constexpr (std::is_same_v<T, EventField>) {
                return readBindings(j, *ref.event, ctx, error);
            } else {
                static_assert(sizeof(T) == 0, "every field kind is handled");
            }
        },
        f);
}

// JSON has no NaN or infinity, so these become strings and the text stays parseable. readFloat
// takes no strings, so such a value can be shown but not read back into a field.
void FieldJson::appendFloat(std::string& out, float v) {
    if (std::isnan(v)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // Negative zero compares equal to zero, so this assignment drops its sign.
    if (v == 0) v = 0; // no "-0"
    char buf[32];
#ifdef __EMSCRIPTEN__
    // Emscripten's libc++ has no floating-point to_chars: the shortest %g that reads back the same.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    out += buf;
#else
    // Without a precision, to_chars gives the shortest text that parses back to the same float, so
    // 0.1f is written as 0.1. It adds no terminating null, hence the append that ends at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
#endif
}

// dump adds the quotes and the escapes. The replace handler puts U+FFFD where the bytes are not
// valid UTF-8; the default handler would throw there.
void FieldJson::appendString(std::string& out, const std::string& s) {
    out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reading accepts more spellings than this produces: masks come out as bits, colours as four
// floats and rotations as four components, never as names, hex digits or angles.
std::string FieldJson::write(const FieldRef& f) {
    std::string out;
    std::visit(
        [&](auto ref) {
            using T = decltype(ref);
            if constexpr (std::is_same_v<T, bool*>) {
                out += *ref ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int*>) {
                out += std::to_string(*ref);
            } else if constexpr (std::is_same_v<T, float*>) {
                appendFloat(out, *ref);
            } else if constexpr (std::is_same_v<T, std::string*>) {
                appendString(out, *ref);
            } else if constexpr (std::is_same_v<T, glm::vec2*>) {
                appendVec(out, &ref->x, 2);
            } else if constexpr (std::is_same_v<T, glm::vec3*>) {
                appendVec(out, &ref->x, 3);
            } else if constexpr (std::is_same_v<T, glm::vec4*>) {
                appendVec(out, &ref->x, 4);
            } else if constexpr (std::is_same_v<T, glm::quat*>) {
                // The components are copied by name, because the order in which glm stores a
                // quaternion depends on its configuration and may begin with w.
                const float v[4] = {ref->x, ref->y, ref->z, ref->w};
                appendVec(out, v, 4);
            } else if constexpr (std::is_same_v<T, LayerMask*>) {
                out += std::to_string(ref->bits);
            } else if constexpr (std::is_same_v<T, Color*>) {
                // Floats keep the colour as it is, where the hex form would round each channel to
                // 8 bits.
                appendVec(out, &ref->rgba.x, 4);
            } else if constexpr (std::is_same_v<T, std::vector<float>*>) {
                appendVec(out, ref->data(), int(ref->size()));
            } else if constexpr (std::is_same_v<T, std::vector<int>*>) {
                out += '[';
                for (std::size_t i = 0; i < ref->size(); ++i) out += (i ? "," : "") + std::to_string((*ref)[i]);
                out += ']';
            } else if constexpr (std::is_same_v<T, std::vector<std::string>*>) {
                out += '[';
                for (std::size_t i = 0; i < ref->size(); ++i) {
                    if (i) out += ',';
                    appendString(out, (*ref)[i]);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec2>*>) {
                out += '[';
                for (std::size_t i = 0; i < ref->size(); ++i) {
                    if (i) out += ',';
                    appendVec(out, &(*ref)[i].x, 2);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec3>*>) {
                out += '[';
                for (std::size_t i = 0; i < ref->size(); ++i) {
                    if (i) out += ',';
                    appendVec(out, &(*ref)[i].x, 3);
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, HandleField>) {
                // An empty target is written as null, which resolveRef accepts, so the text reads
                // back as a cleared reference.
                Referenceable* r = ref.handle->target();
                if (r) appendString(out, ScenePath::pathOf(r));
                else out += "null";
            } else if constexpr (std::is_same_v<T, HandleListField>) {
                out += '[';
                const std::size_t n = ref.size(ref.list);
                for (std::size_t i = 0; i < n; ++i) {
                    if (i) out += ',';
                    Referenceable* r = ref.at(ref.list, i).target();
                    if (r) appendString(out, ScenePath::pathOf(r));
                    else out += "null";
                }
                out += ']';
            } else if constexpr (std::is_same_v<T, EventField>) {
                out += '[';
                const auto& bs = ref.event->bindings;
                for (std::size_t i = 0; i < bs.size(); ++i) {
                    if (i) out += ',';
                    out += "{\"target\":";
                    Referenceable* r = bs[i].target.target();
                    if (r) appendString(out, ScenePath::pathOf(r));
                    else out += "null";
                    out += ",\"op\":";
                    appendString(out, bs[i].operation);
                    out += '}';
                }
                out += ']';
            }
        },
        f);
    return out;
}

} // namespace sl
