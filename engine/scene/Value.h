#pragma once

#include <string>
#include <variant>

namespace sl {

// The argument an operation takes when called by name (from a control's event list,
// a script or the inspector).
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgType { None, Bool, Int, Float, Text };

const char* argTypeName(ArgType t);

} // namespace sl
