#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl {

// The advertising configuration of the build: data/ads/ads.json
//   {"format":1, "gameId":"...", "seed":1, "initDelay":[min,max], "loadDelay":[min,max],
//    "interstitialSeconds":5, "fail":["init"|"load"|"show", ...],
//    "ads":[{"image":"ads/sandbox.png", "text":"..."}, ...]}
// Delays are seconds of real time. The environment can override a few entries for testing:
// STRIKELINE_ADS_GAME_ID (the game identifier) and STRIKELINE_ADS_FAIL (a comma list of
// "init", "load", "show": those steps report failures).
struct AdSettings {
    struct HouseAd {
        std::string image; // data-relative PNG
        std::string text;  // one line shown with the picture
    };

    std::string gameId;
    std::uint32_t seed = 1;
    float initDelayMin = 0.2f, initDelayMax = 0.6f;
    float loadDelayMin = 0.1f, loadDelayMax = 0.4f;
    float interstitialSeconds = 5.0f;
    bool failInit = false, failLoad = false, failShow = false;
    std::vector<HouseAd> ads;

    // Parses the file's text; false with `error` (naming the entry) on bad data.
    static bool parse(const std::string& text, AdSettings& out, std::string& error);
    // Applies the environment overrides.
    void applyEnvironment();
    // The build's settings: the file (a missing or bad file logs one line and gives the
    // built-in defaults) with the environment applied. Read afresh by each call.
    static AdSettings build();
};

} // namespace sl
