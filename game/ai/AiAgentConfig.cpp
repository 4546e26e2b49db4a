#include "game/ai/AiAgentConfig.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/StrictJson.h"

#include <cmath>
#include <map>

namespace game {

namespace {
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
    if (!j.is_object()) return error = label + ": expected an object", false;
    AiAgentConfig c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "format") {
            if (!it->is_number_integer() || it->get<long long>() != kFormat)
                return error = label + ": format: expected " + std::to_string(kFormat), false;
            continue;
        }
        float* field = k == "maxTime" ? &c.maxTime : k == "maxDistance" ? &c.maxDistance : k == "dieforce" ? &c.dieforce : nullptr;
        if (!field) return error = label + ": " + k + ": unknown field", false;
        if (!it->is_number() || !std::isfinite(it->get<double>())) return error = label + ": " + k + ": expected a number", false;
        *field = it->get<float>();
    }
    if (!(c.maxTime > 0)) return error = label + ": maxTime: must be above 0", false;
    if (c.maxDistance < 0) return error = label + ": maxDistance: must be 0 or more", false;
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

void AiAgentConfig::clearCache() { cache().clear(); }

} // namespace game
