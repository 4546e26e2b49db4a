#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace sl {

// JSON parsing for data files and scripts: no comments, no duplicate keys in an object (a second
// value would silently replace the first), nesting at most maxDepth deep, numbers within double
// range. False with `error` ("malformed JSON: ...") otherwise; never throws.
class StrictJson {
public:
    static bool parse(const std::string& text, nlohmann::json& out, std::string& error, int maxDepth = 96);
};

} // namespace sl
