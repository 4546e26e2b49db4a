/*
 * Splits a text path into an object path, a component type and member names, and uses those parts
 * to read, set or call something in a live scene. Parsing needs no scene and checks what can be
 * known from the text and the fixed tables; the rest is reported on use. The object and component
 * are looked up again at each use, so a parsed path holds no pointer into a scene. Later methods
 * index the members without testing them again: write() needs a path that settable() accepted, and
 * call() needs one from parseCall().
 */
#include "app/WatchPath.h"

#include "app/RuntimeMembers.h"

#include "engine/anim/Animator.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/ObjectProperties.h"
#include "engine/assets/ScenePath.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstring>

namespace app {

using nlohmann::json;
using sl::FieldJson;

namespace {

// Animator parameters and layers, which are not described fields (defined further down).
bool animatorMember(const WatchPath& p);

// A digit may also come first, which lets an animator layer be named by its number, as in
// layers.0.
bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Accepts names separated by single slashes, the last part of a name being an optional index such
// as [2]. "/A/B[2]" passes; "/", "/A/", "/A//B" and "/[1]" do not.
bool validObjectPath(const std::string& p) {
    if (p.size() < 2 || p[0] != '/' || p.back() == '/') return false;
    std::size_t start = 1;
    while (start < p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        const std::string seg = p.substr(start, end - start);
        if (seg.empty()) return false;
        const auto lb = seg.find('[');
        if (lb != std::string::npos) {
            if (lb == 0 || seg.back() != ']') return false;
            // For "B[12]" the bracket is at 1 and the size 5, so 5 - 1 - 2 = 2 characters are
            // taken: "12". The test for a closing bracket above keeps this subtraction from
            // wrapping below zero. At most six digits are allowed, so the index fits an int.
            const std::string digits = seg.substr(lb + 1, seg.size() - lb - 2);
            if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
                return false;
        } else if (seg.find(']') != std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Position and colour letters share the same slots, so .r and .x read the same element. Callers
// must rule out -1 before they turn the result into an unsigned index.
int elementIndex(const std::string& m) {
    if (m == "x" || m == "r") return 0;
    if (m == "y" || m == "g") return 1;
    if (m == "z" || m == "b") return 2;
    if (m == "w" || m == "a") return 3;
    return -1;
}

// Splits "/A/B:Type.m1.m2" into its parts.
bool split(const std::string& text, WatchPath& out, std::string& error) {
    // The first colon or dot ends the object path. "/A/B:T.m.x" is cut at 4, giving object "/A/B",
    // type "T" and the members "m" and "x".
    const std::size_t cut = text.find_first_of(":.");
    // out is filled as the text is read and stays half filled on failure, so the callers pass a
    // local and copy it out on success.
    out.objectPath = text.substr(0, cut);
    if (!validObjectPath(out.objectPath)) return error = "malformed object path in '" + text + "'", false;
    std::size_t pos = cut;
    if (pos != std::string::npos && text[pos] == ':') {
        const std::size_t end = text.find('.', pos + 1);
        out.typeName = text.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        if (out.typeName.empty()) return error = "empty component type in '" + text + "'", false;
        for (char c : out.typeName)
            if (!identChar(c)) return error = "malformed component type in '" + text + "'", false;
        // Now at the dot before the first member, or npos when the path ends with the type, in
        // which case the loop below does not run. A path with no colon skips this block and keeps
        // an empty type, meaning the object itself.
        pos = end;
    }
    while (pos != std::string::npos) {
        const std::size_t end = text.find('.', pos + 1);
        std::string m = text.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        // Also catches a dot at the very end, after which the remaining text is empty.
        if (m.empty()) return error = "empty member name in '" + text + "'", false;
        for (char c : m)
            if (!identChar(c)) return error = "malformed member '" + m + "' in '" + text + "'", false;
        out.members.push_back(std::move(m));
        pos = end;
    }
    return true;
}

// The first live component of the type wins. Destroyed ones may still be in the list and have to
// be skipped.
sl::Component* findComponent(sl::SceneObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (!c->destroyed() && type == c->typeName()) return c.get();
    return nullptr;
}

// Reads element `idx` of a vector-like field, or false when the field is not one.
bool fieldElement(const sl::FieldRef& f, int idx, float& out) {
    // p stays null for a field type without elements, and n bounds the index for the others, so .z
    // of a two-element vector is refused at the end.
    const float* p = nullptr;
    int n = 0;
    if (auto* v2 = std::get_if<glm::vec2*>(&f)) p = &(*v2)->x, n = 2;
    else if (auto* v3 = std::get_if<glm::vec3*>(&f)) p = &(*v3)->x, n = 3;
    else if (auto* v4 = std::get_if<glm::vec4*>(&f)) p = &(*v4)->x, n = 4;
    else if (auto* c = std::get_if<sl::Color*>(&f)) p = &(*c)->rgba.x, n = 4;
    else if (auto* q = std::get_if<glm::quat*>(&f)) {
        // Copied by name, since the order in which glm stores a quaternion's parts depends on how
        // it is configured and cannot be indexed like a vector.
        const float v[4] = {(*q)->x, (*q)->y, (*q)->z, (*q)->w};
        if (idx < 0 || idx >= 4) return false;
        out = v[idx];
        return true;
    }
    if (!p || idx < 0 || idx >= n) return false;
    out = p[idx];
    return true;
}

} // namespace

bool WatchPath::parse(const std::string& text, WatchPath& out, std::string& error) {
    WatchPath p;
    p.text = text;
    // These three name no object, so they are settled before the test for a leading slash.
    if (text == "#time" || text == "#timescale" || text == "#level") {
        p.kind = text == "#time" ? Kind::Time : text == "#timescale" ? Kind::TimeScale : Kind::Level;
        out = std::move(p);
        return true;
    }
    if (text.empty() || text[0] != '/')
        return error = "path '" + text + "' must start with '/' (or be #time, #timescale, #level)", false;
    if (!split(text, p, error)) return false;
    if (p.typeName.empty()) {
        if (p.members.size() > 2) return error = "too many members in '" + text + "'", false;
        // Object properties come from a fixed table, so an unknown name is refused right here, and
        // later methods can use the found entry without a null test.
        const sl::ObjectProperties::Property* prop = p.members.empty() ? nullptr : sl::ObjectProperties::find(p.members[0]);
        if (!p.members.empty() && !prop)
            return error = "unknown object property '" + p.members[0] + "' in '" + text + "'", false;
        // Two members imply that the first was found, so prop is not null in this test.
        if (p.members.size() == 2 && (elementIndex(p.members[1]) < 0 || elementIndex(p.members[1]) >= prop->elements))
            return error = "'" + p.members[1] + "' is not an element of '" + p.members[0] + "'", false;
    } else if (animatorMember(p)) {
        // Only the shape is checked: which parameters and layers exist depends on the animator's
        // controller, so readAnimator() reports an unknown name.
        const bool layers = p.members[0] == "layers";
        if (p.members.size() < 2) return error = "'" + text + "' needs a " + (layers ? "layer" : "parameter") + " name", false;
        // A layer may be followed by .state or .time, which makes three members; a parameter is a
        // single value and stops at two.
        if (p.members.size() > (layers ? 3u : 2u)) return error = "too many members in '" + text + "'", false;
        if (p.members.size() == 3 && p.members[2] != "state" && p.members[2] != "time")
            return error = "a layer has .state and .time, not '" + p.members[2] + "'", false;
    } else if (RuntimeMembers::has(p.typeName, p.members.empty() ? "" : p.members[0])) {
        if (p.members.size() > 2) return error = "too many members in '" + text + "'", false;
        // Runtime vectors have three elements, so .w and .a, index 3, are refused even for a
        // vector member.
        if (p.members.size() == 2 && (!RuntimeMembers::isVector(p.typeName, p.members[0]) || elementIndex(p.members[1]) < 0 ||
                                      elementIndex(p.members[1]) > 2))
            return error = "'" + p.members[1] + "' is not an element of '" + p.members[0] + "'", false;
    } else {
        if (p.members.size() > 2) return error = "too many members in '" + text + "'", false;
        // The component's fields are not known without an instance, so this only asks for a valid
        // element letter. Whether the field exists and has that element is found out by read().
        if (p.members.size() == 2 && elementIndex(p.members[1]) < 0)
            return error = "'" + p.members[1] + "' is not a vector element (x, y, z, w)", false;
    }
    out = std::move(p);
    return true;
}

bool WatchPath::parseCall(const std::string& text, WatchPath& out, std::string& error) {
    WatchPath p;
    p.text = text;
    if (text.empty() || text[0] != '/') return error = "call path '" + text + "' must start with '/'", false;
    if (!split(text, p, error)) return false;
    // The type may be left out; call() then searches the object's components for the operation.
    if (p.members.size() != 1) return error = "a call names one operation: /Object:Type.operation", false;
    out = std::move(p);
    return true;
}

// The order of the tests matters: an empty member list is turned away before members[0] is used
// for the property lookup. That lookup cannot give null, because parse() has refused unknown
// object properties.
bool WatchPath::settable(std::string& error) const {
    if (kind != Kind::Object || animatorMember(*this)) return error = "'" + text + "' cannot be set", false;
    if (!members.empty() && RuntimeMembers::has(typeName, members[0]))
        return error = "'" + text + "' is state the component keeps; it cannot be set", false;
    if (members.empty()) return error = "'" + text + "' names no field to set", false;
    if (members.size() > 1) return error = "'" + text + "': set a whole vector, not one element", false;
    if (typeName.empty() && !sl::ObjectProperties::find(members[0])->settable)
        return error = "object property '" + members[0] + "' cannot be set", false;
    return true;
}

std::string WatchPath::read(sl::Scene* scene, const std::string& levelName) const {
    ReadStatus status;
    // The status is dropped, so the caller cannot tell a missing object from a value that is null.
    return read(scene, levelName, status);
}

namespace {

// The match on the type name is also what permits the cast to Animator in read().
bool animatorMember(const WatchPath& p) {
    return p.typeName == "Animator" && !p.members.empty() && (p.members[0] == "parameters" || p.members[0] == "layers");
}

std::string readAnimator(const sl::Animator& a, const WatchPath& p, WatchPath::ReadStatus& status) {
    const sl::AnimatorController* ctl = a.runtimeController();
    // An animator without a controller reads as null with no problem set, unlike an unknown name,
    // which is reported.
    if (!ctl) return "null";
    std::string out;
    // The two branches differ in kind, so the result is a temporary; binding it to a const
    // reference keeps it alive to the end of the function.
    const std::string& what = p.members.size() > 1 ? p.members[1] : std::string();
    if (p.members[0] == "parameters") {
        const int i = ctl->findParameter(what);
        // found stays true here: the component is there, and problem says why there is no value.
        if (i < 0) return status.problem = "the animator has no parameter '" + what + "'", "null";
        switch (ctl->parameters[std::size_t(i)].type) {
        case sl::AnimatorParameterType::Float: FieldJson::appendFloat(out, a.getFloat(what)); return out;
        case sl::AnimatorParameterType::Int: return std::to_string(a.getInteger(what));
        // Types other than Float and Int are read as a bool.
        default: return a.getBool(what) ? "true" : "false";
        }
    }
    int layer = -1;
    // The search does not stop at a match, so of several layers with the same name the last is
    // taken.
    for (std::size_t l = 0; l < ctl->layers.size(); ++l)
        if (ctl->layers[l].name == what) layer = int(l);
    // A number is tried only when no layer has that name: "1" is the layer called "1" if there is
    // one, otherwise the second layer. Fewer than four digits keep stoi from throwing on a number
    // too large for an int.
    if (layer < 0 && !what.empty() && what.size() < 4 && what.find_first_not_of("0123456789") == std::string::npos &&
        std::stoi(what) < int(ctl->layers.size()))
        layer = std::stoi(what);
    if (layer < 0) return status.problem = "the animator has no layer '" + what + "'", "null";
    const sl::AnimatorStateInfo info = a.getCurrentStateInfo(layer);
    std::string state, time;
    FieldJson::appendString(state, info.name);
    FieldJson::appendFloat(time, info.normalizedTime);
    if (p.members.size() == 3) return p.members[2] == "state" ? state : time;
    return "{\"state\":" + state + ",\"time\":" + time + "}";
}

} // namespace

std::string WatchPath::read(sl::Scene* scene, const std::string& levelName, ReadStatus& status) const {
    std::string out;
    // Cleared first, so that a status used for an earlier read carries nothing over.
    status = {};
    if (kind != Kind::Object) status.found = true;
    switch (kind) {
    case Kind::Time:
        // Without a scene the clock reads 0 and the scale below reads 1, so these paths give a
        // number even then.
        FieldJson::appendFloat(out, scene ? scene->time().time() : 0.0f);
        return out;
    case Kind::TimeScale:
        FieldJson::appendFloat(out, scene ? scene->time().timeScale() : 1.0f);
        return out;
    case Kind::Level:
        FieldJson::appendString(out, levelName);
        return out;
    case Kind::Object: break;
    }
    // From here on null with found still false means that the object or the component is not
    // there.
    if (!scene) return "null";
    sl::SceneObject* o = sl::ScenePath::findObject(*scene, objectPath);
    if (!o) return "null";
    if (typeName.empty()) {
        status.found = true;
        if (members.empty()) {
            FieldJson::appendString(out, sl::ScenePath::pathOf(*o));
            return out;
        }
        const std::string whole = sl::ObjectProperties::find(members[0])->read(*o);
        if (members.size() == 1) return whole;
        // The whole value is written as JSON and parsed again to get at one element. The index
        // cannot be -1 or too large, since parse() compared it with the property's element count.
        const json e = json::parse(whole)[std::size_t(elementIndex(members[1]))];
        if (!e.is_number()) return e.dump(); // "NaN" and the infinities are strings
        FieldJson::appendFloat(out, e.get<float>());
        return out;
    }
    sl::Component* c = findComponent(*o, typeName);
    if (!c) return "null";
    status.found = true;
    // Parameters and layers are not described fields, so this has to come before the field list,
    // where they would be reported as unknown.
    if (animatorMember(*this)) return readAnimator(static_cast<const sl::Animator&>(*c), *this, status);
    if (!members.empty() && RuntimeMembers::has(typeName, members[0])) {
        const std::string whole = RuntimeMembers::read(*c, members[0]);
        if (members.size() == 1) return whole;
        const json v = json::parse(whole);
        // A vector member can be null, such as an aim point before the first aim, and null has no
        // elements to index.
        if (!v.is_array()) return "null";
        const json e = v[std::size_t(elementIndex(members[1]))];
        if (!e.is_number()) return e.dump();
        FieldJson::appendFloat(out, e.get<float>());
        return out;
    }
    const sl::FieldList fields(*c);
    if (members.empty()) {
        // A path that ends with the type reads as one JSON object with the component's described
        // fields in list order.
        out = "{";
        for (std::size_t i = 0; i < fields.entries().size(); ++i) {
            if (i) out += ',';
            FieldJson::appendString(out, fields.entries()[i].name);
            out += ':' + FieldJson::write(fields.entries()[i].ref);
        }
        return out + "}";
    }
    const sl::FieldRef* f = fields.find(members[0]);
    if (!f) {
        // The enabled flag is a fallback after the field lookup, so a described field with the
        // same name comes first. With an element after it, the path falls through to the error.
        if (members[0] == "enabled" && members.size() == 1) return c->enabled() ? "true" : "false";
        status.problem = typeName + " has no field '" + members[0] + "'";
        return "null";
    }
    if (members.size() == 2) {
        float e;
        // Fails for a field without elements and for a letter beyond its size, which parse() could
        // not know.
        if (!fieldElement(*f, elementIndex(members[1]), e))
            return status.problem = "'" + members[0] + "' of " + typeName + " has no element '" + members[1] + "'", "null";
        FieldJson::appendFloat(out, e);
        return out;
    }
    return FieldJson::write(*f);
}

// Call it only on a path that settable() accepted: an object path without a member would otherwise
// find no property entry to write through.
bool WatchPath::write(sl::Scene& scene, const json& value, std::string& error) const {
    sl::SceneObject* o = sl::ScenePath::findObject(scene, objectPath);
    if (!o) return error = "no object at '" + objectPath + "'", false;
    const std::string& m = members.empty() ? std::string() : members[0];
    if (typeName.empty()) return sl::ObjectProperties::find(m)->write(*o, value, error);
    sl::Component* c = findComponent(*o, typeName);
    if (!c) return error = "'" + objectPath + "' has no component " + typeName, false;
    const sl::FieldList fields(*c);
    // Takes the whole entry, where read() takes just the reference, because the field's range is
    // passed on below.
    const sl::FieldList::Entry* f = fields.entry(m);
    if (!f) {
        if (m == "enabled") {
            if (!value.is_boolean()) return error = "expected a bool", false;
            c->setEnabled(value.get<bool>());
            return true;
        }
        return error = typeName + " has no field '" + m + "'", false;
    }
    return FieldJson::read(f->ref, value, FieldJson::Context{&scene, o}, error, f->range);
}

bool WatchPath::call(sl::Scene& scene, const json& args, std::string& error) const {
    sl::SceneObject* o = sl::ScenePath::findObject(scene, objectPath);
    if (!o) return error = "no object at '" + objectPath + "'", false;
    // parseCall() guarantees exactly one member, the operation's name.
    const std::string& op = members[0];
    sl::Component* target = nullptr;
    sl::ArgType type = sl::ArgType::None;
    // The search goes on past a component of the right type that lacks the operation. With no type
    // in the path, the first live component that has it is the target.
    for (auto& c : o->components()) {
        if (c->destroyed() || (!typeName.empty() && typeName != c->typeName())) continue;
        if (c->findOperation(op, &type)) {
            target = c.get();
            break;
        }
    }
    if (!target) return error = "'" + objectPath + (typeName.empty() ? "" : ":" + typeName) + "' has no operation '" + op + "'", false;
    sl::Value v;
    const json arg = args.empty() ? json() : args[0];
    if (args.empty() && type != sl::ArgType::None)
        return error = "operation '" + op + "' takes a " + sl::argTypeName(type) + " argument", false;
    // The argument is converted before the operation runs, so a wrong type is reported without any
    // game code having been called. The right-hand side is built before the assignment, which is
    // why the converter's own message survives in error.
    if (!FieldJson::toValue(arg, type, v, error)) return error = "operation '" + op + "': " + error, false;
    // Game code called from a script is guarded like any hook: a throw disables that behaviour.
    return sl::HookGuard::run(*target, "operation", [&] { target->callOperation(op, v); }) ||
           (error = "operation '" + op + "' threw; the behaviour is disabled", false);
}

} // namespace app
