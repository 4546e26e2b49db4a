#pragma once

#include <functional>
#include <string>

namespace sl {

// Where a banner sits on the screen.
enum class BannerPosition : int { TopCenter = 0, BottomCenter = 1 };

enum class AdInitError : int { Unknown = 0, InternalError, InvalidArgument };
enum class AdLoadError : int { Unknown = 0, NotInitialized, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError : int { Unknown = 0, NotInitialized, NotReady, AlreadyShowing, InternalError, InvalidArgument };
enum class AdShowCompletionState : int { Unknown = 0, Skipped, Completed };

const char* toString(AdInitError e);
const char* toString(AdLoadError e);
const char* toString(AdShowError e);
const char* toString(AdShowCompletionState s);

// Callbacks of an ad client. They always arrive on the main thread, from Advertisement::tick (the runtime's ad service),
// never from inside the call that asked for them. A listener that is also a scene component is
// held weakly: once it is destroyed its callbacks are dropped.
class AdInitListener {
public:
    virtual ~AdInitListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(AdInitError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void onAdLoaded(const std::string& placement) = 0;
    virtual void onAdFailedToLoad(const std::string& placement, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void onShowFailure(const std::string& placement, AdShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placement) = 0;
    virtual void onShowClick(const std::string& placement) = 0;
    virtual void onShowComplete(const std::string& placement, AdShowCompletionState state) = 0;
};

// What to call when a banner load ends (either may be empty).
struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

} // namespace sl
