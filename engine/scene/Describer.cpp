/*
 * Names argument types and converts loosely typed values for operation calls. Each conversion
 * tries the exact type first, and on false leaves out untouched.
 */
#include "engine/scene/Describer.h"

namespace sl {

const char* argTypeName(ArgType t) {
    switch (t) {
    case ArgType::None: return "none";
    case ArgType::Bool: return "bool";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Text: return "text";
    }
    return "?";
}

// Any nonzero int is true; floats and text do not convert.
bool valueAs(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
    return false;
}
bool valueAs(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return out = static_cast<int>(*f), true;
    return false;
}
// Unlike the int version, this one refuses bools.
bool valueAs(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    return false;
}
// Numbers are not formatted as text.
bool valueAs(const Value& v, std::string& out) {
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
    return false;
}

} // namespace sl
