#include "app/PlayStart.h"

#include "engine/ads/Advertisement.h"
#include "engine/scene/Application.h"
#include "engine/assets/DisplaySettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "game/ads/HouseAdClient.h"

#include <memory>

namespace app {

void PlayStart::reset(sl::Runtime& runtime, std::uint64_t seed, const std::string& prefs) {
    sl::Random::seed(seed);
    sl::Input::reset();
    runtime.actions().setMouseCaptured(false);
    runtime.time().reset();
    runtime.time().setTimeScale(1);
    runtime.application().clearQuit();
    sl::HookGuard::resetFaults();
    game::AdSettings ads = game::AdSettings::build();
    ads.seed += std::uint32_t(seed);
    runtime.ads().setClient(std::make_unique<game::HouseAdClient>(runtime, std::move(ads)));
    if (prefs == ":memory:") runtime.prefs().openInMemory();
    else runtime.prefs().open(prefs);
    // Played input must mean the same keys on every machine: the default bindings, never the
    // player's file.
    runtime.actions().openInMemory();
    runtime.display().load();
}

} // namespace app
