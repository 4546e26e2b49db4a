#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace game {

// Initialises the ad client once per run and keeps a banner at the top centre of the two menu
// levels. The game identifier comes from the build's ad settings unless the level sets it.
class AdsManager : public sl::Behaviour, public sl::AdInitListener, public sl::AdLoadListener {
    SL_COMPONENT(AdsManager)
public:
    AdsManager();

    std::string gameId;
    bool testMode = false;

    void describe(sl::Describer& d) override;

    void OnInitializationComplete();
    void OnInitializationFailed(sl::AdInitError error, const std::string& message);
    void LoadBannerAd();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void HideBanner();
    void OnAdFailedToLoad(const std::string& placement, sl::AdLoadError error, const std::string& message);

    // Ad client callbacks.
    void onInitializationComplete() override { OnInitializationComplete(); }
    void onInitializationFailed(sl::AdInitError e, const std::string& m) override { OnInitializationFailed(e, m); }
    void onAdLoaded(const std::string&) override {}
    void onAdFailedToLoad(const std::string& p, sl::AdLoadError e, const std::string& m) override { OnAdFailedToLoad(p, e, m); }

protected:
    void start() override;
};

} // namespace game
