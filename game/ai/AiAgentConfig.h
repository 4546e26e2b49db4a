#pragma once

#include <memory>
#include <string>

namespace game {

// The tuning shared by many enemies, kept as a data file under data/ai/:
//   {"format":1, "maxTime":1, "maxDistance":1, "dieforce":3}
// (every value optional, defaults below). Enemies name the file in their AiAgent.config and share
// one loaded copy.
class AiAgentConfig {
public:
    static constexpr int kFormat = 1;

    float maxTime = 1;     // seconds between the chase state's re-planning checks, 0.01..60
    float maxDistance = 1; // metres the player must move (horizontally) before the chase re-plans, 0..1000
    float dieforce = 3;    // m/s given to the ragdoll's hips at death (vertical part), 0..100

    // The loaded asset for a data-relative file ("ai/soldier.json"), loaded once and shared.
    // nullptr with `error` naming the file and the field at fault.
    static std::shared_ptr<const AiAgentConfig> load(const std::string& file, std::string& error);
    // Parses asset text; `label` names it in messages.
    static bool parse(const std::string& text, const std::string& label, AiAgentConfig& out, std::string& error);
    // Forgets the loaded assets (tests that rewrite a file).
    static void clearCache();
};

} // namespace game
