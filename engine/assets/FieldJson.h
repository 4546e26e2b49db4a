#pragma once

#include "engine/scene/Describer.h"
#include "engine/scene/Value.h"

#include <nlohmann/json.hpp>

#include <string>

namespace sl {

class Scene;
class SceneObject;

// Described fields to and from JSON. The level loader, the headless runner's watches and sets,
// and the inspector all go through here, so a field reads back the way a file writes it.
//   bool, int, float, text           JSON bool, integer, number, string
//   vec2/vec3/vec4                   [x,y], [x,y,z], [x,y,z,w]
//   quat                             [x,y,z,w], or three Euler angles in degrees when read
//   LayerMask                        integer bits, or when read a list of layer names/indices
//   Color                            "#rrggbb", "#rrggbbaa" or [r,g,b(,a)] in 0..1
//   lists                            JSON arrays
//   references                       "path[:Type]" (see ScenePath) or null
//   event lists                      [{"target":"path[:Type]","op":"name"(,"arg":constant)}]
// Non-finite numbers are refused.
class FieldJson {
public:
    // Where references are resolved: scene and base object of relative paths. With no scene,
    // reference and event fields are refused.
    struct Context {
        Scene* scene = nullptr;
        SceneObject* base = nullptr;
    };

    // True when the field holds references (handles or event bindings), which a loader sets
    // only after every object exists.
    static bool isReference(const FieldRef& f);
    // Sets the field from `j`; on failure the field is unchanged and `error` says why.
    static bool read(const FieldRef& f, const nlohmann::json& j, const Context& ctx, std::string& error);
    // The same, refusing a value outside the field's declared range (the field is then unchanged).
    static bool read(const FieldRef& f, const nlohmann::json& j, const Context& ctx, std::string& error,
                     const FieldRange& range);
    // The field's value as compact JSON text, floats in shortest round-trip form.
    static std::string write(const FieldRef& f);

    // A JSON value as an operation argument of the given type (ints fit float arguments).
    static bool toValue(const nlohmann::json& j, ArgType type, Value& out, std::string& error);

    // Shortest text that reads back as the same float; "NaN"/"Infinity"/"-Infinity" as JSON strings.
    static void appendFloat(std::string& out, float v);
    static void appendString(std::string& out, const std::string& s);
};

} // namespace sl
