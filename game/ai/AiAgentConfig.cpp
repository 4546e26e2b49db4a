/*
 * Reads tuning text into a checked AiAgentConfig and keeps one shared copy per file name. load()
 * asks the cache first, then resolves and reads the file, hands the text to parse() and stores the
 * result only on success, so a file that failed is tried again on the next call.
 */
#include "game/ai/AiAgentConfig.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/StrictJson.h"
#include "engine/scene/FieldRange.h"

#include <cmath>
#include <map>

namespace game {

namespace {
// Being local to the function, the map is built on first use, whatever order other statics are
// initialised in.
std::map<std::string, std::shared_ptr<const AiAgentConfig>>& cache() {
    static std::map<std::string, std::shared_ptr<const AiAgentConfig>> c;
    return c;
}
} // namespace

bool AiAgentConfig::parse(const std::string& text, const std::string& label, AiAgentConfig& out, std::string& error) {
    nlohmann::json j;
    if (!sl::StrictJson::parse(text, j, error)) {
        error = label + ": " + error;
        return false;
    }
    // The comma operator stores the message, then makes false the returned value; the checks below
    // use the same form.
    if (!j.is_object()) return error = label + ": expected an object", false;
    // Values gather here, so `out` stays untouched when a key is rejected and an absent key keeps
    // its default.
    AiAgentConfig c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // The key may be absent, but when present it must be an integer: 1 passes, while 2 and 1.0
        // are refused.
        if (k == "format") {
            if (!it->is_number_integer() || it->get<long long>() != kFormat)
                return error = label + ": format: expected " + std::to_string(kFormat), false;
            continue;
        }
        // Each field with its range, as component fields declare theirs.
        struct Field {
            const char* name;
            float AiAgentConfig::*member;
            sl::FieldRange range;
        };
        static const Field kFields[] = {
            {"maxTime", &AiAgentConfig::maxTime, {0.01, 60, "s"}},
            {"maxDistance", &AiAgentConfig::maxDistance, {0, 1000, "m"}},
            {"dieforce", &AiAgentConfig::dieforce, {0, 100, "m/s"}},
        };
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (k == f.name) field = &f;
        if (!field) return error = label + ": " + k + ": unknown field", false;
        if (!it->is_number() || !std::isfinite(it->get<double>())) return error = label + ": " + k + ": expected a number", false;
        if (!field->range.contains(it->get<double>())) return error = label + ": " + k + ": " + field->range.outside(it->get<double>()), false;
        c.*(field->member) = it->get<float>();
    }
    out = c;
    return true;
}

std::shared_ptr<const AiAgentConfig> AiAgentConfig::load(const std::string& file, std::string& error) {
    if (auto it = cache().find(file); it != cache().end()) return it->second;
    std::filesystem::path full;
    std::string text;
    if (!sl::DataPaths::resolve(file, full, error) || !sl::DataPaths::readFile(full, text, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    auto c = std::make_shared<AiAgentConfig>();
    if (!parse(text, file, *c, error)) return nullptr;
    cache()[file] = c;
    return c;
}

// Whoever still holds a config keeps it alive through its shared_ptr; only later loads read the
// file again.
void AiAgentConfig::clearCache() { cache().clear(); }

} // namespace game
