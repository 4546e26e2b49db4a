/*
 * Passes the game's advertising requests to whichever client is installed and brings the answers
 * back to the game's listeners. Each initialise, load or show request gets its own Relay, which is
 * the listener the client really calls; it checks that the game's listener still lives, forwards
 * the call and marks itself finished on the last answer. tick drives the client first, then hands
 * over loads that were waiting for an initialisation to end, then frees finished relays. While no
 * other client is set, NoAdClient queues a failure for each of these requests and reports it from
 * its next tick.
 */
#include "engine/ads/Advertisement.h"

#include "engine/scene/Handle.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// The default branch answers for Unknown and for an integer cast that matches no enumerator, so
// callers get a printable string in every case. The other toString overloads work the same way.
const char* toString(AdInitError e) {
    switch (e) {
    case AdInitError::InternalError: return "INTERNAL_ERROR";
    case AdInitError::InvalidArgument: return "INVALID_ARGUMENT";
    default: return "UNKNOWN";
    }
}

const char* toString(AdLoadError e) {
    switch (e) {
    case AdLoadError::NotInitialized: return "NOT_INITIALIZED";
    case AdLoadError::InternalError: return "INTERNAL_ERROR";
    case AdLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case AdLoadError::NoFill: return "NO_FILL";
    case AdLoadError::Timeout: return "TIMEOUT";
    default: return "UNKNOWN";
    }
}

const char* toString(AdShowError e) {
    switch (e) {
    case AdShowError::NotInitialized: return "NOT_INITIALIZED";
    case AdShowError::NotReady: return "NOT_READY";
    case AdShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case AdShowError::InternalError: return "INTERNAL_ERROR";
    case AdShowError::InvalidArgument: return "INVALID_ARGUMENT";
    default: return "UNKNOWN";
    }
}

const char* toString(AdShowCompletionState s) {
    switch (s) {
    case AdShowCompletionState::Skipped: return "SKIPPED";
    case AdShowCompletionState::Completed: return "COMPLETED";
    default: return "UNKNOWN";
    }
}

namespace {

// Without a client every request fails, one frame later.
class NoAdClient final : public AdClient {
public:
    void initialize(const std::string&, bool, AdInitListener* l) override {
        // Only the pointer is captured, so its target has to outlive the queue entry.
        // Advertisement passes a Relay, which it keeps until this answer has marked it finished.
        mDue.push_back([l] {
            if (l) l->onInitializationFailed(AdInitError::InternalError, "no ad client is installed");
        });
    }
    bool isInitialized() const override { return false; }
    void load(const std::string& p, AdLoadListener* l) override {
        mDue.push_back([l, p] {
            if (l) l->onAdFailedToLoad(p, AdLoadError::NotInitialized, "no ad client is installed");
        });
    }
    void show(const std::string& p, AdShowListener* l) override {
        mDue.push_back([l, p] {
            if (l) l->onShowFailure(p, AdShowError::NotInitialized, "no ad client is installed");
        });
    }
    void setBannerPosition(BannerPosition p) override { mPos = p; }
    BannerPosition bannerPosition() const override { return mPos; }
    void loadBanner(const std::string&, const BannerLoadOptions& o) override {
        // Only the error callback is copied: a banner load cannot succeed here, so loadCallback is
        // never run.
        mDue.push_back([e = o.errorCallback] {
            if (e) e("no ad client is installed");
        });
    }
    void showBanner(const std::string&) override {}
    void hideBanner(bool) override {}
    bool bannerShowing() const override { return false; }
    bool showingFullScreen() const override { return false; }
    void tick(float) override {
        std::deque<std::function<void()>> due;
        // Swapping first means a request made from inside a callback lands in the emptied mDue and
        // is answered next tick. A listener that retries on failure would otherwise extend the
        // deque while it is being walked.
        due.swap(mDue);
        for (auto& f : due) f();
    }

private:
    BannerPosition mPos = BannerPosition::TopCenter;
    std::deque<std::function<void()>> mDue;
};

// Forwards a client's callbacks to a game listener while that listener lives. A listener that
// is a scene component is held by a weak handle, so a level load between a request and its
// answer drops the answer instead of calling into freed memory.
} // namespace

// Serves one request, so only one of the three listener pointers is set. Final answers set
// finished even when the listener is null or gone, because tick frees a relay by that flag alone;
// start and click leave it unset since more calls follow them.
struct Advertisement::Relay : AdInitListener, AdLoadListener, AdShowListener {
    HandleBase weak;
    bool checked = false;
    AdInitListener* init = nullptr;
    AdLoadListener* loadL = nullptr;
    AdShowListener* showL = nullptr;
    bool finished = false;
    bool initFailed = false;

    template <class L>
    void bind(L* l) {
        // A null listener, or one that is no Referenceable, leaves checked false and alive() true.
        // The first is caught by the null test in each callback; the second has to exist until its
        // last callback.
        if (auto* r = dynamic_cast<Referenceable*>(l)) {
            weak.reset(r);
            checked = true;
        }
    }
    bool alive() const { return !checked || weak.alive(); }

    void onInitializationComplete() override {
        finished = true;
        if (init && alive()) init->onInitializationComplete();
    }
    void onInitializationFailed(AdInitError e, const std::string& m) override {
        finished = true;
        // tick needs this flag because isInitialized() is false both after a failure and while
        // initialisation is still running.
        initFailed = true;
        if (init && alive()) init->onInitializationFailed(e, m);
    }
    void onAdLoaded(const std::string& p) override {
        finished = true;
        if (loadL && alive()) loadL->onAdLoaded(p);
    }
    void onAdFailedToLoad(const std::string& p, AdLoadError e, const std::string& m) override {
        finished = true;
        if (loadL && alive()) loadL->onAdFailedToLoad(p, e, m);
    }
    void onShowFailure(const std::string& p, AdShowError e, const std::string& m) override {
        finished = true;
        if (showL && alive()) showL->onShowFailure(p, e, m);
    }
    void onShowStart(const std::string& p) override {
        if (showL && alive()) showL->onShowStart(p);
    }
    void onShowClick(const std::string& p) override {
        if (showL && alive()) showL->onShowClick(p);
    }
    void onShowComplete(const std::string& p, AdShowCompletionState s) override {
        finished = true;
        if (showL && alive()) showL->onShowComplete(p, s);
    }
};

Advertisement::Advertisement() : mClient(std::make_unique<NoAdClient>()) {}

// The client goes first: its destructor removes its UI objects while the relays still exist.
Advertisement::~Advertisement() { mClient.reset(); }

Advertisement::Relay* Advertisement::relay() {
    // Relays are allocated one by one so that the pointers held by the client and by mWaiting stay
    // valid when the vector grows, for example when a listener asks for another advertisement from
    // inside a callback.
    mRelays.push_back(std::make_unique<Relay>());
    return mRelays.back().get();
}

void Advertisement::setClient(std::unique_ptr<AdClient> client) {
    // The old client is destroyed here, while the relays it may still point to exist. Loads still
    // waiting are then dropped without a callback.
    mClient = client ? std::move(client) : std::make_unique<NoAdClient>();
    mWaiting.clear();
    mRelays.clear();
}

void Advertisement::initialize(const std::string& gameId, bool testMode, AdInitListener* listener) {
    Relay* r = relay();
    r->init = listener;
    r->bind(listener);
    mClient->initialize(gameId, testMode, r);
}

bool Advertisement::isInitialized() const { return mClient->isInitialized(); }

void Advertisement::load(const std::string& placement, AdLoadListener* listener) {
    Relay* r = relay();
    r->loadL = listener;
    r->bind(listener);
    // A client asked before it is up answers NOT_INITIALIZED, which is no real failure when
    // the initialisation is merely slower than the level start: the load waits for it.
    if (!mClient->isInitialized()) {
        mWaiting.push_back({placement, r});
        return;
    }
    mClient->load(placement, r);
}

void Advertisement::show(const std::string& placement, AdShowListener* listener) {
    Relay* r = relay();
    r->showL = listener;
    r->bind(listener);
    mClient->show(placement, r);
}

void Advertisement::setBannerPosition(BannerPosition position) { mClient->setBannerPosition(position); }
void Advertisement::loadBanner(const std::string& placement, const BannerLoadOptions& options) {
    // Banner callbacks get no relay, so whatever they capture has to stay valid until the client
    // calls them.
    mClient->loadBanner(placement, options);
}
void Advertisement::showBanner(const std::string& placement) { mClient->showBanner(placement); }
void Advertisement::hideBanner(bool destroy) { mClient->hideBanner(destroy); }
bool Advertisement::bannerShowing() const { return mClient->bannerShowing(); }
bool Advertisement::showingFullScreen() const { return mClient->showingFullScreen(); }

void Advertisement::tick(float realDeltaSeconds) {
    mClient->tick(realDeltaSeconds);
    bool initEnded = mClient->isInitialized();
    // A failed relay is freed at the end of this same tick, so its failure releases only the loads
    // waiting now. With NoAdClient, such a load is passed on in the tick that reports the failed
    // initialisation and gets NOT_INITIALIZED in the tick after.
    for (const std::unique_ptr<Relay>& r : mRelays) initEnded = initEnded || r->initFailed;
    // A waiting load whose listener went with its level is dropped unasked.
    std::vector<Waiting> due;
    for (Waiting& w : mWaiting) {
        if (!w.relay->alive()) w.relay->finished = true;
        else if (initEnded) due.push_back(w);
        else continue;
    }
    // Has to run before mRelays is trimmed, since the test reads w.relay. due holds copies, so the
    // list can be emptied before the client is called.
    std::erase_if(mWaiting, [&](const Waiting& w) { return w.relay->finished || initEnded; });
    for (const Waiting& w : due) mClient->load(w.placement, w.relay);
    std::erase_if(mRelays, [](const std::unique_ptr<Relay>& r) { return r->finished; });
}

} // namespace sl
