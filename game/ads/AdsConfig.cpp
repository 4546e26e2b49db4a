/*
 * Connects level events to the advertising service and reacts to its answers. An interstitial goes
 * from load to show to completion through the listener methods, with time stopped and the banner
 * hidden in between. Banners report through callbacks instead. Both kinds are shown only if the
 * scene with index 1 is current when the load is answered.
 */
#include "game/ads/AdsConfig.h"

#include "game/ads/AdsText.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

void AdsConfig::describe(sl::Describer& d) {
    d.op("LoadInterstitialAd", [this] { LoadInterstitialAd(); });
    d.op("LoadBannerAd", [this] { LoadBannerAd(); });
    d.op("OnBannerLoaded", [this] { OnBannerLoaded(); });
    d.op("HideBanner", [this] { HideBanner(); });
}

// Passes this object as the listener, so the outcome arrives in OnAdLoaded() or
// OnAdFailedToLoad().
void AdsConfig::LoadInterstitialAd() { scene().runtime().ads().load("Interstitial_Android", this); }

void AdsConfig::OnAdLoaded(const std::string& placement) {
    sl::Log::write("adshowloaded");
    // The scene is checked when the answer arrives, not when the load was asked for, since the
    // player may have moved on meanwhile. In another scene the loaded ad is not shown.
    if (scene().runtime().scenes().currentIndex() == 1) scene().runtime().ads().show(placement, this);
}

void AdsConfig::OnAdFailedToLoad(const std::string& placement, sl::AdLoadError error, const std::string& message) {
    sl::Log::write(loadFailedText(error, placement, message));
}

void AdsConfig::OnShowFailure(const std::string&, sl::AdShowError, const std::string&) { sl::Log::write("adshowfailed"); }

void AdsConfig::OnShowStart(const std::string&) {
    sl::Log::write("adshowstarted");
    // OnShowComplete() sets the scale back to 1; until then scaled time stands still behind the
    // ad.
    scene().time().setTimeScale(0);
    scene().runtime().ads().hideBanner(false);
}

void AdsConfig::OnShowClick(const std::string&) { sl::Log::write("adclicked"); }

void AdsConfig::OnShowComplete(const std::string&, sl::AdShowCompletionState) {
    sl::Log::write("adshowcompleted");
    scene().time().setTimeScale(1);
    scene().runtime().ads().showBanner("Banner_Android");
}

void AdsConfig::LoadBannerAd() {
    scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
    // The callbacks hold a handle instead of this because the answer can come after the component
    // is destroyed; get() then gives null and the answer is dropped.
    sl::Handle<AdsConfig> self(this);
    sl::BannerLoadOptions o;
    o.loadCallback = [self] {
        if (AdsConfig* c = self.get()) c->OnBannerLoaded();
    };
    o.errorCallback = [self](const std::string& message) {
        if (AdsConfig* c = self.get()) c->OnBannerError(message);
    };
    scene().runtime().ads().loadBanner("Banner_Android", o);
}

void AdsConfig::OnBannerLoaded() {
    // Also reachable as a level operation, so the scene check sits here and not in the load
    // callback.
    if (scene().runtime().scenes().currentIndex() != 1) return;
    scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
    scene().runtime().ads().showBanner("Banner_Android");
}

void AdsConfig::OnBannerError(const std::string&) {}

void AdsConfig::HideBanner() {
    scene().runtime().ads().hideBanner(true);
    // Sets normal speed whether or not an interstitial had stopped time.
    scene().time().setTimeScale(1);
}

} // namespace game
