/*
 * Parses JSON through a callback that watches depth and keys, keeps the first problem it meets and
 * moves the result to out on success alone.
 */
#include "engine/assets/StrictJson.h"

#include <set>
#include <vector>

namespace sl {

using nlohmann::json;

bool StrictJson::parse(const std::string& text, json& out, std::string& error, int maxDepth) {
    std::string problem;
    // One key set per open object, innermost last, so equal keys in different objects do not
    // clash.
    std::vector<std::set<std::string>> keys;
    json::parser_callback_t cb = [&](int depth, json::parse_event_t event, json& parsed) {
        // A refused value does not stop the parser, so this keeps later events from replacing the
        // first problem.
        if (!problem.empty()) return false;
        if (depth > maxDepth) {
            problem = "nested deeper than " + std::to_string(maxDepth) + " levels";
            return false;
        }
        switch (event) {
        case json::parse_event_t::object_start: keys.emplace_back(); break;
        case json::parse_event_t::object_end:
            if (!keys.empty()) keys.pop_back();
            break;
        case json::parse_event_t::key:
            // In {"a":1,"a":2} the second insert of "a" returns false.
            if (!keys.empty() && parsed.is_string() && !keys.back().insert(parsed.get<std::string>()).second) {
                problem = "duplicate key '" + parsed.get<std::string>() + "'";
                return false;
            }
            break;
        default: break;
        }
        return true;
    };
    json j;
    try {
        j = json::parse(text, cb, true, false);
    } catch (const json::exception& e) {
        if (problem.empty()) {
            const std::string what = e.what();
            // Cuts the library's bracketed exception prefix from the message.
            const auto p = what.find("] ");
            problem = p == std::string::npos ? what : what.substr(p + 2);
        }
    }
    if (!problem.empty()) {
        error = "malformed JSON: " + problem;
        return false;
    }
    out = std::move(j);
    return true;
}

} // namespace sl
