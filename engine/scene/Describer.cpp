/*
 * Converts loosely typed values to the type a field or operation wants, and checks or clamps
 * numeric fields against a range. The valueAs() overloads return false and leave the output
 * untouched when no conversion applies. fieldInRange() and clampField() both walk a field through
 * forEachNumber(), so scalars, vectors and lists follow the same rules.
 */
#include "engine/scene/Describer.h"

#include <type_traits>

namespace sl {

const char* argTypeName(ArgType t) {
    switch (t) {
    case ArgType::None: return "none";
    case ArgType::Bool: return "bool";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Text: return "text";
    }
    // Reached only when t holds a value outside the enumerators.
    return "?";
}

bool valueAs(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
    return false;
}
bool valueAs(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
    if (auto* f = std::get_if<float>(&v)) {
        // The test comes before the cast because converting an out-of-range float to int is
        // undefined. Values that pass are truncated towards zero: 3.9 gives 3 and -3.9 gives -3.
        if (!(*f > -2147483648.0f && *f < 2147483648.0f)) return false; // NaN, or no int holds it
        return out = static_cast<int>(*f), true;
    }
    return false;
}
// Unlike the int overload, this one refuses a bool.
bool valueAs(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    return false;
}
bool valueAs(const Value& v, std::string& out) {
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
    return false;
}

} // namespace sl

namespace sl {

namespace {

// Calls `each(number&, index)` for every number the field holds; index is -1 for a scalar.
template <class F>
void forEachNumber(const FieldRef& f, F&& each) {
    // Field types that match no branch are skipped, so they count as in range and are never
    // clamped.
    std::visit(
        [&](auto ref) {
            using T = decltype(ref);
            if constexpr (std::is_same_v<T, int*> || std::is_same_v<T, float*>) {
                each(*ref, -1);
            } else if constexpr (std::is_same_v<T, glm::vec2*> || std::is_same_v<T, glm::vec3*> ||
                                 std::is_same_v<T, glm::vec4*>) {
                for (int i = 0; i < ref->length(); ++i) each((*ref)[i], i);
            } else if constexpr (std::is_same_v<T, std::vector<float>*> || std::is_same_v<T, std::vector<int>*>) {
                for (std::size_t i = 0; i < ref->size(); ++i) each((*ref)[i], int(i));
            } else if constexpr (std::is_same_v<T, std::vector<glm::vec2>*> || std::is_same_v<T, std::vector<glm::vec3>*>) {
                // The index names the list element, not the component: for a vec3 at position 1,
                // all three numbers are passed with index 1.
                for (std::size_t i = 0; i < ref->size(); ++i)
                    for (int k = 0; k < (*ref)[i].length(); ++k) each((*ref)[i][k], int(i));
            }
        },
        f);
}

} // namespace

bool fieldInRange(const FieldRef& f, const FieldRange& range, std::string& error) {
    if (!range.bounded()) return true;
    bool ok = true;
    forEachNumber(f, [&](auto& v, int index) {
        // The walk cannot stop early, so once ok is false the remaining numbers are ignored and
        // the error keeps describing the first bad one. An empty list passes.
        if (!ok || range.contains(double(v))) return;
        ok = false;
        error = (index >= 0 ? "element " + std::to_string(index) + ": " : std::string()) + range.outside(double(v));
    });
    return ok;
}

bool clampField(const FieldRef& f, const FieldRange& range) {
    if (!range.bounded()) return false;
    bool moved = false;
    forEachNumber(f, [&](auto& v, int) {
        using N = std::remove_reference_t<decltype(v)>;
        if (range.contains(double(v))) return;
        // The range works in double, so the clamped result is converted back to the field's own
        // number type and written in place.
        v = static_cast<N>(range.clamp(double(v)));
        moved = true;
    });
    return moved;
}

} // namespace sl
