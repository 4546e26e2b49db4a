/*
 * One table ties each property name to a pair of functions: one prints the object's current value
 * as JSON text, the other checks a JSON value and applies it. The two lookups scan that table and
 * hand back a pointer to a row, whose function pointers the caller then uses on an object. Writers
 * return false with the error text filled in, and leave the object unchanged when they refuse a
 * value. The table is never modified after it is built, so row pointers stay valid while the
 * program runs.
 */
#include "engine/assets/ObjectProperties.h"

#include "engine/assets/FieldJson.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace sl {

using nlohmann::json;

namespace {

constexpr float kLimit = 1e30f;

std::string vecText(const float* v, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        FieldJson::appendFloat(s, v[i]);
    }
    return s + "]";
}
std::string vec3Text(const glm::vec3& v) { return vecText(&v.x, 3); }
std::string text(const std::string& v) {
    std::string s;
    FieldJson::appendString(s, v);
    return s;
}

bool readVec3(const json& j, glm::vec3& out, std::string& error) { return FieldJson::read(FieldRef(&out), j, {}, error); }

// Exactly 1e30 passes, since only larger magnitudes are refused. The scale test also catches -0,
// which compares equal to 0. Each refusal uses the comma operator to set the error and yield false
// in one return.
bool inRange(const glm::vec3& v, bool scale, std::string& error) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(v[i]) > kLimit) return error = "beyond 1e30", false;
        if (scale && v[i] == 0.0f) return error = "a scale of 0 (use \"active\": false to hide an object)", false;
    }
    return true;
}

// The setter is a template argument, so each instantiation is an ordinary function that fits the
// table's write pointer. Both checks run before the setter is called.
template <void (Transform::*Set)(const glm::vec3&), bool Scale = false>
bool writeVec3(SceneObject& o, const json& j, std::string& error) {
    glm::vec3 v;
    if (!readVec3(j, v, error) || !inRange(v, Scale, error)) return false;
    (o.transform().*Set)(v);
    return true;
}

// Angles skip inRange, so neither the 1e30 limit nor the zero test applies to them.
template <void (Transform::*Set)(const glm::vec3&)>
bool writeEuler(SceneObject& o, const json& j, std::string& error) {
    glm::vec3 v;
    if (!readVec3(j, v, error)) return false;
    (o.transform().*Set)(v);
    return true;
}

// glm's constructor takes w first, so this starts as the identity rotation.
bool writeRotation(SceneObject& o, const json& j, std::string& error) {
    glm::quat q(1, 0, 0, 0);
    if (!FieldJson::read(FieldRef(&q), j, {}, error)) return false;
    o.transform().setLocalRotation(q);
    return true;
}

bool writeText(std::string& target, const json& j, std::string& error) {
    if (!j.is_string()) return error = "expected a string", false;
    target = j.get<std::string>();
    return true;
}

bool writeLayer(SceneObject& o, const json& j, std::string& error) {
    int layer = -1;
    if (j.is_string()) {
        layer = Layers::nameToLayer(j.get<std::string>());
        if (layer < 0) return error = "unknown layer '" + j.get<std::string>() + "'", false;
    } else if (j.is_number_integer() || j.is_number_unsigned()) {
        // The test is made on 64 bits before narrowing to int, so 4294967297 is refused rather
        // than becoming layer 1. An unsigned value too large for int64 turns negative and is
        // refused too.
        if (j.get<std::int64_t>() < 0 || j.get<std::int64_t>() > 31) return error = "layer out of range 0..31", false;
        layer = j.get<int>();
    } else {
        return error = "expected a layer name or index", false;
    }
    o.setLayer(layer);
    return true;
}

// Fills the write slot of computed properties, so callers can call write on them without a null
// check.
bool readOnly(SceneObject&, const json&, std::string& error) { return error = "cannot be set", false; }

// A row is name, file key, settable, elements, read, write. The settable flag is not enforced by
// the writers: "name" has it false, yet its writer works and it has a file key.
const std::vector<ObjectProperties::Property> kProperties = {
    {"name", "name", false, 0, [](const SceneObject& o) { return text(o.name); },
     [](SceneObject& o, const json& j, std::string& e) { return writeText(o.name, j, e); }},
    {"tag", "tag", true, 0, [](const SceneObject& o) { return text(o.tag); },
     [](SceneObject& o, const json& j, std::string& e) { return writeText(o.tag, j, e); }},
    {"layer", "layer", true, 0, [](const SceneObject& o) { return std::to_string(o.layer()); }, writeLayer},
    {"active", "active", true, 0, [](const SceneObject& o) { return std::string(o.activeSelf() ? "true" : "false"); },
     [](SceneObject& o, const json& j, std::string& e) {
         if (!j.is_boolean()) return e = "expected a bool", false;
         o.setActive(j.get<bool>());
         return true;
     }},
    {"activeInHierarchy", nullptr, false, 0,
     [](const SceneObject& o) { return std::string(o.activeInHierarchy() ? "true" : "false"); }, readOnly},
    {"position", nullptr, true, 3, [](const SceneObject& o) { return vec3Text(o.transform().position()); },
     writeVec3<&Transform::setPosition>},
    {"localPosition", "position", true, 3, [](const SceneObject& o) { return vec3Text(o.transform().localPosition()); },
     writeVec3<&Transform::setLocalPosition>},
    {"rotation", "rotation", true, 4,
     [](const SceneObject& o) {
         // Components are copied by name because the text order must be x, y, z, w whatever order
         // glm stores them in.
         const glm::quat q = o.transform().localRotation();
         const float v[4] = {q.x, q.y, q.z, q.w};
         return vecText(v, 4);
     },
     writeRotation},
    {"euler", nullptr, true, 3, [](const SceneObject& o) { return vec3Text(o.transform().eulerAngles()); },
     writeEuler<&Transform::setEulerAngles>},
    {"localEuler", nullptr, true, 3, [](const SceneObject& o) { return vec3Text(o.transform().localEulerAngles()); },
     writeEuler<&Transform::setLocalEulerAngles>},
    {"forward", nullptr, false, 3, [](const SceneObject& o) { return vec3Text(o.transform().forward()); }, readOnly},
    {"scale", "scale", true, 3, [](const SceneObject& o) { return vec3Text(o.transform().localScale()); },
     writeVec3<&Transform::setLocalScale, true>},
};

} // namespace

const std::vector<ObjectProperties::Property>& ObjectProperties::all() { return kProperties; }

const ObjectProperties::Property* ObjectProperties::find(std::string_view name) {
    for (const Property& p : kProperties)
        if (name == p.name) return &p;
    return nullptr;
}

// Rows without a file key must be skipped before the comparison, as a null pointer cannot be
// compared as text. The same word can pick different rows: "position" is world position in find,
// but localPosition here.
const ObjectProperties::Property* ObjectProperties::findFileKey(std::string_view key) {
    for (const Property& p : kProperties)
        if (p.fileKey && key == p.fileKey) return &p;
    return nullptr;
}

} // namespace sl
