#pragma once

#include "engine/scene/Application.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ServiceSlot.h"

#include <memory>

namespace sl {

class Advertisement;
class DisplaySettings;
class InputActions;
class PrefStore;
class SceneManager;

// The services a running game shares between its scenes: one runtime per process (or per test
// fixture, or per headless run). A scene holds a reference to its runtime; systems and behaviours
// reach a service through their scene (scene().time()), never through a static.
//
// Where a new service goes: one member and one accessor below, in the order the services may be
// destroyed (members are destroyed last to first, so a service may use those above it).
//  - A service whose class lives in engine/scene is a member by value.
//  - A service whose class lives in a module above engine/scene (input, prefs, audio, ...) is
//    declared ahead here and held in a ServiceSlot<T> (engine/scene/ServiceSlot.h); whoever
//    builds the runtime provides it (provide(), where the type is complete; EngineServices gives
//    a runtime all of the engine's), so that engine/scene never includes a module above it.
// Scene forwards the accessors its systems use most (Scene::time()).
class Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The game clock: scaled and unscaled time, the time scale and the fixed step.
    Clock& time() { return mClock; }
    const Clock& time() const { return mClock; }

    // The running program: quitting, the window's frame rate, whether the pointer is wanted.
    Application& application() { return mApplication; }
    const Application& application() const { return mApplication; }

    // The preference store: settings and progress (engine/prefs).
    PrefStore& prefs() const { return mPrefs.get(); }
    // The desktop picture and feel settings kept in that store (engine/assets).
    DisplaySettings& display() const { return mDisplay.get(); }
    // The ad service with the ad client the app or the game installed (engine/ads).
    Advertisement& ads() const { return mAds.get(); }
    // The desktop's named actions and their key bindings (engine/input).
    InputActions& actions() const { return mActions.get(); }
    // The level being played and the loading of levels (engine/assets).
    SceneManager& scenes() const { return mScenes.get(); }

    // Installs a service of a module above engine/scene, replacing the one it had.
    template <class T>
    void provide(std::unique_ptr<T> service) {
        slot<T>().provide(std::move(service));
    }
    template <class T>
    bool provided() const {
        return const_cast<Runtime*>(this)->slot<T>().provided();
    }

private:
    template <class T>
    ServiceSlot<T>& slot();

    Clock mClock;
    Application mApplication;
    ServiceSlot<PrefStore> mPrefs;
    ServiceSlot<DisplaySettings> mDisplay;
    ServiceSlot<Advertisement> mAds;
    ServiceSlot<InputActions> mActions;
    // Last, so that it goes first: the level it holds may use every service above as it goes.
    ServiceSlot<SceneManager> mScenes;
};

template <>
inline ServiceSlot<PrefStore>& Runtime::slot<PrefStore>() {
    return mPrefs;
}
template <>
inline ServiceSlot<DisplaySettings>& Runtime::slot<DisplaySettings>() {
    return mDisplay;
}
template <>
inline ServiceSlot<Advertisement>& Runtime::slot<Advertisement>() {
    return mAds;
}
template <>
inline ServiceSlot<SceneManager>& Runtime::slot<SceneManager>() {
    return mScenes;
}

template <>
inline ServiceSlot<InputActions>& Runtime::slot<InputActions>() {
    return mActions;
}

} // namespace sl
