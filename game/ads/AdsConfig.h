#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// Loads the interstitial whenever its level starts and shows it as soon as it is loaded if the
// player is in the level selection; the game is frozen while it runs.
class AdsConfig : public sl::Behaviour, public sl::AdLoadListener, public sl::AdShowListener {
    SL_COMPONENT(AdsConfig)
public:
    void describe(sl::Describer& d) override;

    void LoadInterstitialAd();
    void OnAdLoaded(const std::string& placement);
    void OnAdFailedToLoad(const std::string& placement, sl::AdLoadError error, const std::string& message);
    void OnShowFailure(const std::string& placement, sl::AdShowError error, const std::string& message);
    void OnShowStart(const std::string& placement);
    void OnShowClick(const std::string& placement);
    void OnShowComplete(const std::string& placement, sl::AdShowCompletionState state);
    void LoadBannerAd();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void HideBanner();

    void onAdLoaded(const std::string& p) override { OnAdLoaded(p); }
    void onAdFailedToLoad(const std::string& p, sl::AdLoadError e, const std::string& m) override { OnAdFailedToLoad(p, e, m); }
    void onShowFailure(const std::string& p, sl::AdShowError e, const std::string& m) override { OnShowFailure(p, e, m); }
    void onShowStart(const std::string& p) override { OnShowStart(p); }
    void onShowClick(const std::string& p) override { OnShowClick(p); }
    void onShowComplete(const std::string& p, sl::AdShowCompletionState s) override { OnShowComplete(p, s); }

protected:
    void start() override { LoadInterstitialAd(); }
};

} // namespace game
