#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The advertising configuration of the build: data/ads/ads.json
//   {"format":1, "gameId":"...", "seed":1, "initDelay":[min,max], "loadDelay":[min,max],
//    "interstitialSeconds":1, "interstitialInterval":180, "enabled":true,
//    "fail":["init"|"load"|"show", ...],
//    "ads":[{"image":"ads/sandbox.png", "text":"..."}, ...]}
// Delays are seconds of real time. "interstitialSeconds" is how long an interstitial stays
// before its close button appears; "interstitialInterval" the least time between the starts of
// two interstitials (a show asked for sooner fails as not ready). "enabled": false switches the
// house advertisements off: the client never finishes initialising, so no banner or
// interstitial appears and no load is ever answered. The environment can override a few entries for testing:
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
    float interstitialSeconds = 1.0f;
    float interstitialInterval = 180.0f;
    bool enabled = true;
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

} // namespace game
