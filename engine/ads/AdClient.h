#pragma once

#include "engine/ads/AdTypes.h"

#include <string>

namespace sl {

// An advertising network client, as the game sees it. Implementations deliver every callback
// later, from tick() on the main thread (never re-entrantly from the call that asked). Listener
// pointers are only held until their callback; Advertisement drops the ones that belong to
// destroyed scene components before they reach a client.
class AdClient {
public:
    virtual ~AdClient() = default;

    virtual void initialize(const std::string& gameId, bool testMode, AdInitListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void load(const std::string& placement, AdLoadListener* listener) = 0;
    virtual void show(const std::string& placement, AdShowListener* listener) = 0;

    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual BannerPosition bannerPosition() const = 0;
    virtual void loadBanner(const std::string& placement, const BannerLoadOptions& options) = 0;
    // Shows a loaded banner (one not loaded yet is loaded first, without callbacks).
    virtual void showBanner(const std::string& placement) = 0;
    // destroy = true discards the banner (a later show loads it again); false only hides it.
    virtual void hideBanner(bool destroy) = 0;
    virtual bool bannerShowing() const = 0;
    // True while a full-screen advertisement is on screen.
    virtual bool showingFullScreen() const = 0;

    // Once per frame on the main thread with the real (unscaled) frame time in seconds: runs
    // the client's timers and delivers due callbacks.
    virtual void tick(float realDeltaSeconds) = 0;
};

} // namespace sl
