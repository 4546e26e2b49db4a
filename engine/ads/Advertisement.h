#pragma once

#include "engine/ads/AdClient.h"

#include <memory>
#include <string>

namespace sl {

// The process's one ad client, reached statically, so that a banner and an initialisation
// outlive level loads. A load asked for before the client is initialised waits until an
// initialisation completes (a level that starts before the menus' initialisation is done gets
// its advertisement then) or fails (the load then fails as the client reports it). Without an
// installed client every request fails: initialisation reports a failure, loads and shows
// report errors, and isInitialized() stays false. Main thread only.
class Advertisement {
public:
    // Installs the client (nullptr: back to none). The old one is dropped with its callbacks.
    static void setClient(std::unique_ptr<AdClient> client);
    static AdClient* client();

    static void initialize(const std::string& gameId, bool testMode, AdInitListener* listener);
    static bool isInitialized();
    static void load(const std::string& placement, AdLoadListener* listener);
    static void show(const std::string& placement, AdShowListener* listener);

    static void setBannerPosition(BannerPosition position);
    static void loadBanner(const std::string& placement, const BannerLoadOptions& options);
    static void showBanner(const std::string& placement);
    static void hideBanner(bool destroy);
    static bool bannerShowing();
    static bool showingFullScreen();

    // Once per frame, from the frame loop (window and headless runner): real frame seconds.
    static void tick(float realDeltaSeconds);
};

} // namespace sl
