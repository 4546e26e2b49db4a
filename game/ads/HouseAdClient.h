#pragma once

#include "game/ads/AdSettings.h"

#include "engine/ads/AdClient.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace sl {
class Runtime;
class SceneObject;
} // namespace sl

namespace game {

// Our own ad client. It never touches the network: it serves house advertisements (pictures
// of the game's levels with a line of text, from AdSettings::ads) after short delays drawn
// from a seeded generator, so runs repeat exactly. The banner is a strip at the top or bottom
// centre of the screen, drawn over the game's UI; the interstitial covers the screen with a
// countdown (AdSettings::interstitialSeconds), after which its close button ends it; a second
// interstitial within AdSettings::interstitialInterval of the last one's start is refused. Both are UI objects the client keeps in the
// level being played ("AdBanner", "AdInterstitial"). A banner belongs to the level it was shown
// in: a level load hides it (it stays loaded), so a level shows a banner only when it asks for
// one. An interstitial is rebuilt in the new level. Settings can make initialisation, loading
// or showing fail, to exercise the game's failure paths.
class HouseAdClient final : public sl::AdClient {
public:
    // Shows its advertisements in the level that `runtime` plays, which outlives the client.
    HouseAdClient(sl::Runtime& runtime, AdSettings settings);
    ~HouseAdClient() override;

    void initialize(const std::string& gameId, bool testMode, sl::AdInitListener* listener) override;
    bool isInitialized() const override { return mInitialized; }
    void load(const std::string& placement, sl::AdLoadListener* listener) override;
    void show(const std::string& placement, sl::AdShowListener* listener) override;

    void setBannerPosition(sl::BannerPosition position) override;
    sl::BannerPosition bannerPosition() const override { return mBannerPos; }
    void loadBanner(const std::string& placement, const sl::BannerLoadOptions& options) override;
    void showBanner(const std::string& placement) override;
    void hideBanner(bool destroy) override;
    bool bannerShowing() const override { return mBannerShown; }
    bool showingFullScreen() const override { return mShowing; }

    void tick(float realDeltaSeconds) override;

    // The interstitial's seconds left before it can be closed (0 when not showing).
    float interstitialRemaining() const { return mShowing ? mRemaining : 0.0f; }
    bool testMode() const { return mTestMode; }

private:
    void after(float seconds, std::function<void()> fn);
    float delay(float lo, float hi);
    const AdSettings::HouseAd* nextAd();
    std::string picture(const AdSettings::HouseAd& ad);
    void keepBanner();
    void buildBanner();
    void placeBanner();
    void buildInterstitial();
    void endInterstitial();
    void dropObject(sl::Handle<sl::SceneObject>& h);

    sl::Runtime& mRuntime;
    AdSettings mSettings;
    std::mt19937 mRng;
    float mClock = 0;
    struct Timer {
        float due;
        long order;
        std::function<void()> fn;
    };
    std::vector<Timer> mTimers;
    long mOrder = 0;
    // Set false on destruction so that UI callbacks left in a scene do nothing.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);

    bool mInitialized = false;
    bool mTestMode = false;
    std::set<std::string> mLoaded;
    std::size_t mNextAd = 0;

    sl::BannerPosition mBannerPos = sl::BannerPosition::TopCenter;
    bool mBannerLoaded = false, mBannerLoading = false, mBannerShown = false;
    const AdSettings::HouseAd* mBannerAd = nullptr;
    sl::Handle<sl::SceneObject> mBanner;
    const void* mBannerScene = nullptr; // the level the banner was asked for in (compared only)
    bool mBannerBuilt = false;          // its objects were made (and so die with that level)

    bool mShowing = false, mClicked = false, mClosed = false;
    float mRemaining = 0;
    float mLastShowStart = -1; // client clock at the last interstitial's start, -1 before any
    bool mToldOff = false;
    std::string mShowPlacement;
    sl::AdShowListener* mShowListener = nullptr;
    const AdSettings::HouseAd* mShowAd = nullptr;
    sl::Handle<sl::SceneObject> mInterstitial;
};

} // namespace game
