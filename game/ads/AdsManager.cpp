/*
 * Gets the ad client going from a level and puts a banner up. When start() finds the client
 * uninitialised, it passes this object as listener; success leads to LoadBannerAd(), whose load
 * callback reaches OnBannerLoaded(). When the client is already initialised, start() skips that
 * chain and asks for the banner directly. Both routes show it only while the current level index
 * is 0 or 1.
 */
#include "game/ads/AdsManager.h"

#include "game/ads/AdsText.h"

#include "game/ads/AdSettings.h"
#include "engine/ads/Advertisement.h"
#include "engine/assets/SceneManager.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {
bool inMenus(const sl::SceneManager& scenes) {
    const int i = scenes.currentIndex();
    return i == 0 || i == 1;
}
} // namespace

AdsManager::AdsManager() : gameId(AdSettings::build().gameId) {}

void AdsManager::describe(sl::Describer& d) {
    d.field("gameId", gameId);
    d.field("testMode", testMode);
    d.op("LoadBannerAd", [this] { LoadBannerAd(); });
    d.op("OnBannerLoaded", [this] { OnBannerLoaded(); });
    d.op("HideBanner", [this] { HideBanner(); });
}

void AdsManager::start() {
    if (!scene().runtime().ads().isInitialized()) {
        scene().runtime().ads().initialize(gameId, testMode, this);
        return;
    }
    if (inMenus(scene().runtime().scenes())) {
        scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
        scene().runtime().ads().showBanner("Banner_Android");
    }
}

void AdsManager::OnInitializationComplete() {
    sl::Log::write("intil Ad complete");
    LoadBannerAd();
}

void AdsManager::OnInitializationFailed(sl::AdInitError, const std::string&) { sl::Log::write("failed"); }

void AdsManager::LoadBannerAd() {
    scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
    // The load ends later, when this object may be gone, so the callbacks hold a handle and call
    // through it only while it still resolves.
    sl::Handle<AdsManager> self(this);
    sl::BannerLoadOptions o;
    o.loadCallback = [self] {
        if (AdsManager* m = self.get()) m->OnBannerLoaded();
    };
    o.errorCallback = [self](const std::string& message) {
        if (AdsManager* m = self.get()) m->OnBannerError(message);
    };
    scene().runtime().ads().loadBanner("Banner_Android", o);
}

void AdsManager::OnBannerLoaded() {
    // Loading is allowed at any level index but showing is not: at index 2 the banner stays loaded
    // and unseen.
    if (!inMenus(scene().runtime().scenes())) return;
    scene().runtime().ads().setBannerPosition(sl::BannerPosition::TopCenter);
    scene().runtime().ads().showBanner("Banner_Android");
}

void AdsManager::OnBannerError(const std::string&) {}

void AdsManager::HideBanner() { scene().runtime().ads().hideBanner(true); }

void AdsManager::OnAdFailedToLoad(const std::string& placement, sl::AdLoadError error, const std::string& message) {
    sl::Log::write(loadFailedText(error, placement, message));
}

} // namespace game
