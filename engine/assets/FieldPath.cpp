/*
 * Reads or writes one value of a scene named by a path. Both directions cut the path into target,
 * field and element, then take one of two ways: a target without a type goes to the object's
 * ObjectProperties, and one with a type goes to a component's described fields through FieldList
 * and FieldJson. Reading passes through JSON text, from which a single element can then be picked;
 * writing takes whole fields only.
 */
#include "engine/assets/FieldPath.h"

#include "engine/assets/FieldJson.h"
#include "engine/assets/ObjectProperties.h"
#include "engine/assets/ScenePath.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace sl {

namespace {

struct Parts {
    std::string target;  // "/Obj" or "/Obj:Type"
    std::string field;   // "position"
    std::string element; // "", or "x" .. "w"
};

// "/A/B:Type.field.x" -> target "/A/B:Type", field "field", element "x". Object names hold no
// '.', so the member starts at the first '.' after the component's ':' or, without one, after
// the last '/' (relative paths begin with "." or "..").
bool split(const std::string& path, Parts& out, std::string& error) {
    // The search for the field's '.' starts late so that it misses the dots of a relative path. In
    // "./Gun.position" the last '/' is at 1, so the '.' at 5 is found and not the one at 0, giving
    // target "./Gun" and field "position". A path that ends in its first such '.' names no field.
    const std::size_t colon = path.find(':');
    const std::size_t slash = path.rfind('/');
    const std::size_t from = colon != std::string::npos ? colon : slash != std::string::npos ? slash : 0;
    const std::size_t dot = path.find('.', from);
    if (path.empty() || dot == std::string::npos || dot + 1 >= path.size())
        return error = "'" + path + "' names no field", false;
    out.target = path.substr(0, dot);
    const std::string rest = path.substr(dot + 1);
    const std::size_t dot2 = rest.find('.');
    out.field = rest.substr(0, dot2);
    out.element = dot2 == std::string::npos ? "" : rest.substr(dot2 + 1);
    return true;
}

// Gives the index in the JSON array, or -1 for other text; "x.y" also ends here as -1, since the
// element is all that follows the second '.'.
int elementIndex(const std::string& e) { return e == "x" ? 0 : e == "y" ? 1 : e == "z" ? 2 : e == "w" ? 3 : -1; }

} // namespace

bool FieldPath::read(Scene& scene, SceneObject* base, const std::string& path, nlohmann::json& value, std::string& error) {
    Parts p;
    if (!split(path, p, error)) return false;
    std::string objectPath, typeName;
    if (!ScenePath::split(p.target, objectPath, typeName)) return error = "malformed path '" + path + "'", false;
    std::string text;
    if (typeName.empty()) {
        SceneObject* o = ScenePath::findObject(scene, objectPath, base);
        if (!o) return error = "no object " + objectPath, false;
        const ObjectProperties::Property* prop = ObjectProperties::find(p.field);
        if (!prop) return error = "objects have no property '" + p.field + "'", false;
        text = prop->read(*o);
    } else {
        // A null accepts puts no type filter on the search, so the cast decides whether the result
        // is a component. The message from resolve is kept when there is one.
        Referenceable* r = ScenePath::resolve(scene, p.target, base, nullptr, error);
        auto* c = dynamic_cast<Component*>(r);
        if (!c) return error = error.empty() ? "no component " + p.target : error, false;
        const FieldList fields(*c);
        const FieldRef* f = fields.find(p.field);
        if (!f) return error = typeName + " has no field '" + p.field + "'", false;
        text = FieldJson::write(*f);
    }
    // Exceptions are switched off here; text that did not parse would give a discarded value, not
    // a throw.
    value = nlohmann::json::parse(text, nullptr, false);
    if (!p.element.empty()) {
        // The size test keeps .z off a two-element vector. Rotations are written as [x, y, z, w],
        // so .w picks index 3.
        const int i = elementIndex(p.element);
        if (!value.is_array() || i < 0 || i >= int(value.size())) return error = "'" + path + "' is not an element of a vector", false;
        value = nlohmann::json(value[i]);
    }
    return true;
}

bool FieldPath::write(Scene& scene, SceneObject* base, const std::string& path, const nlohmann::json& value,
                      std::string& error) {
    Parts p;
    if (!split(path, p, error)) return false;
    if (!p.element.empty()) return error = "'" + path + "': a whole field is written, not one element", false;
    std::string objectPath, typeName;
    if (!ScenePath::split(p.target, objectPath, typeName)) return error = "malformed path '" + path + "'", false;
    if (typeName.empty()) {
        SceneObject* o = ScenePath::findObject(scene, objectPath, base);
        if (!o) return error = "no object " + objectPath, false;
        const ObjectProperties::Property* prop = ObjectProperties::find(p.field);
        // Reading finds every listed property, but writing also demands that it is settable; both
        // cases give the same message.
        if (!prop || !prop->settable) return error = "objects have no settable property '" + p.field + "'", false;
        return prop->write(*o, value, error);
    }
    Referenceable* r = ScenePath::resolve(scene, p.target, base, nullptr, error);
    auto* c = dynamic_cast<Component*>(r);
    if (!c) return error = error.empty() ? "no component " + p.target : error, false;
    const FieldList fields(*c);
    const FieldList::Entry* f = fields.entry(p.field);
    if (!f) return error = typeName + " has no field '" + p.field + "'", false;
    // Relative references inside the value start at the component's own object, not at base, just
    // as they do when a level file sets the field. The declared range is passed along, so a value
    // outside it is refused.
    return FieldJson::read(f->ref, value, FieldJson::Context{&scene, &c->object()}, error, f->range);
}

} // namespace sl
