/*
 * Serves locally configured advertisements through the ad client interface, timed by its own
 * clock. Requests queue callbacks with after(); tick() advances the clock, runs those that are
 * due, moves a showing interstitial along and lets keepBanner() bring the banner in line with what
 * was asked for. Nothing progresses without tick(). An interstitial needs initialize, load and
 * show to succeed in that order. The visible objects belong to the current scene and are held
 * through handles, so a tick can notice that a level took them away.
 */
#include "game/ads/HouseAdClient.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/SpriteImages.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr const char* kNoFill = "no house advertisements are configured";

// UI pieces of the advertisements: the canvas draws over every canvas of the game.
sl::SceneObject& uiObject(sl::Scene& s, const std::string& name, sl::Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    sl::SceneObject& o = s.createObject(name, parent);
    // Layer 5 stands in when the name "UI" gives a negative index.
    o.setLayer(sl::Layers::nameToLayer("UI") >= 0 ? sl::Layers::nameToLayer("UI") : 5);
    sl::RectTransform& r = o.addComponent<sl::RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the piece's own size and does not grow with
    // the parent.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

// Anchors in opposite corners with a zero sizeDelta make the rectangle exactly as large as its
// parent.
void stretch(sl::RectTransform& r) {
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    r.anchoredPosition = {0, 0};
}

sl::Text& addText(sl::SceneObject& o, const std::string& t, float size, glm::vec4 color, int align = 1) {
    sl::Text& x = o.addComponent<sl::Text>();
    x.text = t;
    x.fontSize = size;
    x.color.rgba = color;
    x.alignment = align;
    return x;
}

sl::Image& addImage(sl::SceneObject& o, glm::vec4 color, const std::string& sprite = "", bool ray = false) {
    sl::Image& i = o.addComponent<sl::Image>();
    i.color.rgba = color;
    i.sprite = sprite;
    i.raycastTarget = ray;
    return i;
}

} // namespace

HouseAdClient::HouseAdClient(sl::Runtime& runtime, AdSettings settings)
    : mRuntime(runtime), mSettings(std::move(settings)), mRng(mSettings.seed) {}

HouseAdClient::~HouseAdClient() {
    *mAlive = false;
    // The objects belong to a scene, not to the client, so they would stay on screen if they were
    // not destroyed here.
    dropObject(mBanner);
    dropObject(mInterstitial);
}

// Never runs fn on the spot, even for zero seconds: it waits for a tick, so callers get their
// answer after their own call has returned. Negative delays count as zero. The order number
// separates callbacks that fall due at the same time.
void HouseAdClient::after(float seconds, std::function<void()> fn) {
    mTimers.push_back({mClock + std::max(0.0f, seconds), mOrder++, std::move(fn)});
}

float HouseAdClient::delay(float lo, float hi) {
    // An empty or reversed range gives lo without drawing a number, since the distribution
    // requires lo <= hi: (2, 2) and (2, 1) both give 2. Written this way round, the test also
    // catches NaN.
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(mRng);
}

void HouseAdClient::initialize(const std::string& gameId, bool testMode, sl::AdInitListener* listener) {
    mTestMode = testMode;
    if (!mSettings.enabled) {
        // Switched off: the initialisation never ends, so nothing is loaded or shown.
        if (!mToldOff) sl::Log::write("house advertisements are switched off (\"enabled\": false in ads/ads.json)");
        mToldOff = true;
        return;
    }
    // The identifier is captured by value because the caller's string may be gone when the delay
    // ends. A requested failure takes precedence over an empty identifier, and only the last
    // branch opens the client for loading and showing.
    after(delay(mSettings.initDelayMin, mSettings.initDelayMax), [this, gameId, listener] {
        if (mSettings.failInit) {
            if (listener) listener->onInitializationFailed(sl::AdInitError::InternalError, "initialisation refused (failure requested)");
        } else if (gameId.empty()) {
            if (listener) listener->onInitializationFailed(sl::AdInitError::InvalidArgument, "the game identifier is empty");
        } else {
            mInitialized = true;
            if (listener) listener->onInitializationComplete();
        }
    });
}

void HouseAdClient::load(const std::string& placement, sl::AdLoadListener* listener) {
    if (!mInitialized) {
        after(0, [placement, listener] {
            if (listener) listener->onAdFailedToLoad(placement, sl::AdLoadError::NotInitialized, "the ad client is not initialised");
        });
        return;
    }
    after(delay(mSettings.loadDelayMin, mSettings.loadDelayMax), [this, placement, listener] {
        if (mSettings.failLoad) {
            if (listener) listener->onAdFailedToLoad(placement, sl::AdLoadError::NoFill, "nothing to serve (failure requested)");
        } else if (mSettings.ads.empty()) {
            if (listener) listener->onAdFailedToLoad(placement, sl::AdLoadError::NoFill, kNoFill);
        } else {
            // A set, so loading the same placement twice before a show still pays for one show
            // only.
            mLoaded.insert(placement);
            if (listener) listener->onAdLoaded(placement);
        }
    });
}

void HouseAdClient::show(const std::string& placement, sl::AdShowListener* listener) {
    // The conditions are tested in a later tick, not at the call. Of two shows requested in the
    // same frame, the first sets mShowing if it succeeds and the second then fails with
    // AlreadyShowing.
    after(0, [this, placement, listener] {
        auto fail = [&](sl::AdShowError e, const std::string& m) {
            if (listener) listener->onShowFailure(placement, e, m);
        };
        if (!mInitialized) return fail(sl::AdShowError::NotInitialized, "the ad client is not initialised");
        if (mSettings.failShow) return fail(sl::AdShowError::InternalError, "showing refused (failure requested)");
        if (mShowing) return fail(sl::AdShowError::AlreadyShowing, "an advertisement is already showing");
        // The value -1 means no interstitial has started yet and skips the wait. With an interval
        // of 60, a request 45 s after the last start is refused; the placement stays loaded,
        // because it is only erased once every check has passed.
        if (mLastShowStart >= 0 && mClock - mLastShowStart < mSettings.interstitialInterval)
            return fail(sl::AdShowError::NotReady, "an interstitial showed " + std::to_string(int(mClock - mLastShowStart)) +
                                                   " s ago; the next one may show after " +
                                                   std::to_string(int(mSettings.interstitialInterval)) + " s");
        if (!mLoaded.count(placement)) return fail(sl::AdShowError::NotReady, "placement " + placement + " is not loaded");
        mLoaded.erase(placement);
        mShowing = true;
        mLastShowStart = mClock;
        // Presses left over from an earlier interstitial must not count for this one.
        mClicked = mClosed = false;
        mRemaining = mSettings.interstitialSeconds;
        mShowPlacement = placement;
        mShowListener = listener;
        mShowAd = nextAd();
        // Built after the fields above are set, since it reads mShowAd and mRemaining; the
        // listener hears of the start only once this is done.
        buildInterstitial();
        if (listener) listener->onShowStart(placement);
    });
}

void HouseAdClient::setBannerPosition(sl::BannerPosition position) {
    mBannerPos = position;
    // Does nothing while no banner is built; buildBanner() applies the stored position itself.
    placeBanner();
}

void HouseAdClient::loadBanner(const std::string& placement, const sl::BannerLoadOptions& options) {
    if (!mInitialized) {
        after(0, [e = options.errorCallback] {
            if (e) e("the ad client is not initialised");
        });
        return;
    }
    // Keeps showBanner() from starting a second load while this one is pending.
    mBannerLoading = true;
    after(delay(mSettings.loadDelayMin, mSettings.loadDelayMax), [this, placement, options] {
        mBannerLoading = false;
        if (mSettings.failLoad || mSettings.ads.empty()) {
            if (options.errorCallback) options.errorCallback(mSettings.failLoad ? "nothing to serve (failure requested)" : kNoFill);
            return;
        }
        mBannerLoaded = true;
        mBannerAd = nextAd();
        if (options.loadCallback) options.loadCallback();
    });
}

void HouseAdClient::showBanner(const std::string& placement) {
    if (!mInitialized) return;
    mBannerShown = true;
    // Must be set before keepBanner() runs, which would otherwise take the banner for one from
    // another level and drop the request.
    mBannerScene = mRuntime.scenes().currentScene();
    // A discarded banner is loaded again first; it appears once loaded.
    if (!mBannerLoaded && !mBannerLoading) loadBanner(placement, {});
    keepBanner();
}

// With destroy the advertisement is given up too, so the next showBanner() has to load again;
// without it the next one can build the strip at once.
void HouseAdClient::hideBanner(bool destroy) {
    mBannerShown = false;
    mBannerBuilt = false;
    if (destroy) {
        mBannerLoaded = false;
        mBannerAd = nullptr;
    }
    dropObject(mBanner);
}

void HouseAdClient::tick(float realDeltaSeconds) {
    // Negative or non-finite steps count as zero. A single NaN added to mClock would stay there,
    // and no timer would compare as due again.
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    mClock += dt;
    // Due callbacks in the order they were asked for; new ones wait for the next tick.
    std::vector<Timer> due;
    // Due timers are moved out before any of them runs, because a callback may call after() and
    // grow mTimers, which would invalidate the iterator.
    for (auto it = mTimers.begin(); it != mTimers.end();) {
        if (it->due <= mClock + 1e-6f) {
            due.push_back(std::move(*it));
            it = mTimers.erase(it);
        } else {
            ++it;
        }
    }
    // Due time comes first and the request number only settles ties: a timer due at 1.2 with order
    // 7 runs before one due at 1.5 with order 3, even when one long tick releases both.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Timer& t : due) t.fn();

    if (mShowing) {
        mRemaining = std::max(0.0f, mRemaining - dt);
        if (!mInterstitial) buildInterstitial(); // the level changed under it
        if (sl::SceneObject* o = mInterstitial.get()) {
            // The children are found by name, so "Countdown" and "Close" must match the names used
            // in buildInterstitial().
            if (sl::Transform* c = o->transform().find("Countdown"))
                if (sl::Text* t = c->object().getComponent<sl::Text>())
                    t->text = mRemaining > 0 ? "Close in " + std::to_string(int(std::ceil(mRemaining))) : "";
            if (sl::Transform* c = o->transform().find("Close")) c->object().setActive(mRemaining <= 0);
        }
        // The buttons only set flags; the listener is called from here, outside the UI's own event
        // handling. A click is reported before a close from the same tick.
        if (mClicked) {
            mClicked = false;
            if (mShowListener) mShowListener->onShowClick(mShowPlacement);
        }
        if (mClosed && mRemaining <= 0) endInterstitial();
        // Cleared even when the close was not acted on, so an early press cannot end the
        // interstitial later.
        mClosed = false;
    }
    keepBanner();
}

// The state is reset before the listener is called, so it already finds showingFullScreen() false
// and the objects dropped.
void HouseAdClient::endInterstitial() {
    mShowing = false;
    dropObject(mInterstitial);
    sl::AdShowListener* l = mShowListener;
    mShowListener = nullptr;
    if (l) l->onShowComplete(mShowPlacement, sl::AdShowCompletionState::Completed);
}

// Banners and interstitials share one rotation: with three advertisements the picks run 0, 1, 2,
// 0. The pointer leads into mSettings.ads, so that vector must not change while mBannerAd or
// mShowAd is in use.
const AdSettings::HouseAd* HouseAdClient::nextAd() {
    if (mSettings.ads.empty()) return nullptr;
    const AdSettings::HouseAd* ad = &mSettings.ads[mNextAd % mSettings.ads.size()];
    ++mNextAd;
    return ad;
}

// Returns a sprite name for the picture, registering the file under its own path on first use. An
// unresolvable path gives an empty name and registers nothing, so it is tried and logged again
// next time.
std::string HouseAdClient::picture(const AdSettings::HouseAd& ad) {
    if (sl::SpriteImages::exists(ad.image)) return ad.image;
    std::filesystem::path file;
    std::string error;
    if (!sl::DataPaths::resolve(ad.image, file, error)) {
        sl::Log::write("house ad picture " + ad.image + ": " + error);
        return "";
    }
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1); // UI textures have their first row at the bottom
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    // The flip setting is global to stb_image, so it is put back before other code loads an image.
    stbi_set_flip_vertically_on_load(0);
    if (!px) {
        sl::Log::write("house ad picture " + ad.image + ": cannot be read as an image");
        sl::SpriteImages::add(ad.image, 1, 1, {40, 60, 90, 255}); // asked once, shown as a plain tile
        return ad.image;
    }
    // Four channels were requested whatever the file holds, so the size is w * h * 4: 800 by 450
    // gives 1,440,000 bytes. The vector copies them before the buffer is freed.
    sl::SpriteImages::add(ad.image, w, h, std::vector<std::uint8_t>(px, px + std::size_t(w) * std::size_t(h) * 4u));
    stbi_image_free(px);
    return ad.image;
}

// A level may have destroyed the object already; the handle is then empty and is just cleared.
void HouseAdClient::dropObject(sl::Handle<sl::SceneObject>& h) {
    if (sl::SceneObject* o = h.get()) o->scene().destroy(*o);
    h = nullptr;
}

void HouseAdClient::keepBanner() {
    // Two signs that the level went: objects that were built no longer exist, or the current scene
    // is not the recorded one. The second also works while the banner is still loading; the first
    // also catches a new scene at the old one's address.
    const bool levelGone = (mBannerBuilt && !mBanner) || mBannerScene != static_cast<const void*>(mRuntime.scenes().currentScene());
    if (mBannerShown && levelGone) {
        mBannerShown = false; // it went with its level
        mBannerBuilt = false;
        mBanner = nullptr;
    }
    // A banner that is wanted but not loaded keeps its request, and a later tick builds it once
    // the load ends.
    if (!mBannerShown || !mBannerLoaded) {
        if (!mBannerShown) dropObject(mBanner);
        return;
    }
    if (!mBanner) buildBanner();
}

void HouseAdClient::buildBanner() {
    sl::Scene* s = mRuntime.scenes().currentScene();
    // Returning here leaves mBanner empty, so keepBanner() tries again on the next tick.
    if (!s || !mBannerAd) return;
    sl::SceneObject& root = s->createObject("AdBanner");
    root.setLayer(sl::Layers::nameToLayer("UI") >= 0 ? sl::Layers::nameToLayer("UI") : 5);
    root.addComponent<sl::Canvas>().sortingOrder = 1000;
    stretch(root.addComponent<sl::RectTransform>());
    sl::SceneObject& strip = uiObject(*s, "Strip", &root.transform(), {0.5f, 1.0f}, {0, -45}, {600, 84});
    addImage(strip, {0.06f, 0.09f, 0.14f, 0.95f}, "rounded", true);
    sl::SceneObject& pic = uiObject(*s, "Picture", &strip.transform(), {0.0f, 0.5f}, {78, 0}, {136, 76});
    addImage(pic, {1, 1, 1, 1}, picture(*mBannerAd));
    sl::SceneObject& line = uiObject(*s, "Text", &strip.transform(), {0.0f, 0.5f}, {377, 0}, {430, 60});
    addText(line, mBannerAd->text, 19, {1, 1, 1, 1}, 0);
    sl::SceneObject& tag = uiObject(*s, "Tag", &strip.transform(), {1.0f, 1.0f}, {-22, -14}, {36, 20});
    addImage(tag, {1.0f, 0.8f, 0.2f, 1.0f});
    sl::SceneObject& tagText = uiObject(*s, "Label", &tag.transform(), {0.5f, 0.5f}, {0, 0}, {36, 20});
    addText(tagText, "AD", 14, {0.1f, 0.1f, 0.1f, 1.0f});
    mBanner = &root;
    mBannerBuilt = true;
    placeBanner();
}

void HouseAdClient::placeBanner() {
    sl::SceneObject* root = mBanner.get();
    if (!root) return;
    sl::Transform* strip = root->transform().find("Strip");
    sl::RectTransform* r = strip ? strip->object().getComponent<sl::RectTransform>() : nullptr;
    if (!r) return;
    const bool top = mBannerPos == sl::BannerPosition::TopCenter;
    // The offset points inwards from the chosen edge: anchor 1 with -45 at the top, anchor 0 with
    // +45 at the bottom.
    r->anchorMin = r->anchorMax = {0.5f, top ? 1.0f : 0.0f};
    r->anchoredPosition = {0, top ? -45.0f : 45.0f};
}

// Runs when a show starts and again from tick() after a level change. It takes everything from
// member state, so a rebuilt interstitial keeps its advertisement and its remaining time.
void HouseAdClient::buildInterstitial() {
    sl::Scene* s = mRuntime.scenes().currentScene();
    if (!s) return;
    sl::SceneObject& root = s->createObject("AdInterstitial");
    root.setLayer(sl::Layers::nameToLayer("UI") >= 0 ? sl::Layers::nameToLayer("UI") : 5);
    // One above the banner's 1000, so the interstitial covers a banner that is also showing.
    root.addComponent<sl::Canvas>().sortingOrder = 1001;
    stretch(root.addComponent<sl::RectTransform>());
    addImage(root, {0.02f, 0.03f, 0.06f, 0.97f}, "", true); // takes every touch while it shows
    std::weak_ptr<bool> alive = mAlive;
    sl::SceneObject& pic = uiObject(*s, "Picture", &root.transform(), {0.5f, 0.5f}, {0, 40}, {800, 450});
    addImage(pic, {1, 1, 1, 1}, mShowAd ? picture(*mShowAd) : "", true);
    pic.addComponent<sl::Button>().onClick.addListener([this, alive] {
        if (alive.lock() && *alive.lock()) mClicked = true;
    });
    sl::SceneObject& line = uiObject(*s, "Text", &root.transform(), {0.5f, 0.5f}, {0, -230}, {1000, 50});
    addText(line, mShowAd ? mShowAd->text : "", 32, {1, 1, 1, 1});
    sl::SceneObject& tag = uiObject(*s, "Tag", &root.transform(), {0.0f, 1.0f}, {80, -40}, {110, 36});
    addImage(tag, {1.0f, 0.8f, 0.2f, 1.0f});
    addText(uiObject(*s, "Label", &tag.transform(), {0.5f, 0.5f}, {0, 0}, {110, 36}), "AD", 22, {0.1f, 0.1f, 0.1f, 1});
    sl::SceneObject& count = uiObject(*s, "Countdown", &root.transform(), {1.0f, 1.0f}, {-140, -40}, {240, 40});
    addText(count, "", 26, {0.8f, 0.85f, 0.95f, 1}, 2);
    sl::SceneObject& close = uiObject(*s, "Close", &root.transform(), {1.0f, 1.0f}, {-60, -60}, {84, 84});
    addImage(close, {0.85f, 0.25f, 0.25f, 1.0f}, "circle", true);
    close.addComponent<sl::Button>().onClick.addListener([this, alive] {
        if (alive.lock() && *alive.lock()) mClosed = true;
    });
    addText(uiObject(*s, "Label", &close.transform(), {0.5f, 0.5f}, {0, 0}, {84, 84}), "X", 40, {1, 1, 1, 1});
    // Hidden during the countdown; when a level change forces a rebuild after the time has run
    // out, the button is there at once.
    close.setActive(mRemaining <= 0);
    mInterstitial = &root;
}

} // namespace game
