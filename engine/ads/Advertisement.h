#pragma once

#include "engine/ads/AdClient.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

// The ad service of a runtime (Runtime::ads()): it holds the installed ad client, so that a
// banner and an initialisation outlive level loads. A load asked for before the client is initialised waits until an
// initialisation completes (a level that starts before the menus' initialisation is done gets
// its advertisement then) or fails (the load then fails as the client reports it). Without an
// installed client every request fails: initialisation reports a failure, loads and shows
// report errors, and isInitialized() stays false. Main thread only.
class Advertisement {
public:
    Advertisement();
    ~Advertisement();
    Advertisement(const Advertisement&) = delete;
    Advertisement& operator=(const Advertisement&) = delete;

    // Installs the client (nullptr: back to none). The old one is dropped with its callbacks.
    void setClient(std::unique_ptr<AdClient> client);
    AdClient* client() const { return mClient.get(); }

    void initialize(const std::string& gameId, bool testMode, AdInitListener* listener);
    bool isInitialized() const;
    void load(const std::string& placement, AdLoadListener* listener);
    void show(const std::string& placement, AdShowListener* listener);

    void setBannerPosition(BannerPosition position);
    void loadBanner(const std::string& placement, const BannerLoadOptions& options);
    void showBanner(const std::string& placement);
    void hideBanner(bool destroy);
    bool bannerShowing() const;
    bool showingFullScreen() const;

    // Once per frame, from the frame loop (window and headless runner): real frame seconds.
    void tick(float realDeltaSeconds);

    // One request's forwarding of the client's callbacks to its listener (Advertisement.cpp).
    struct Relay;

private:
    Relay* relay();

    std::unique_ptr<AdClient> mClient;
    std::vector<std::unique_ptr<Relay>> mRelays;
    // Loads asked for before the client was initialised, in the order asked; they go to the
    // client once an initialisation completes (or fails, when they then fail for real).
    struct Waiting {
        std::string placement;
        Relay* relay;
    };
    std::vector<Waiting> mWaiting;
};

} // namespace sl
