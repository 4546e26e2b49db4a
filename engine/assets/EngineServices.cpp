/*
 * Installs the engine's services into a runtime, each handed over through a unique_ptr; the
 * preference store goes in before the display settings, which are kept in it and receive the
 * runtime when constructed.
 */
#include "engine/assets/EngineServices.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/DisplaySettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/InputActions.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Runtime.h"

#include <memory>

namespace sl {

void EngineServices::provide(Runtime& runtime) {
    runtime.provide(std::make_unique<PrefStore>());
    runtime.provide(std::make_unique<DisplaySettings>(runtime));
    runtime.provide(std::make_unique<Advertisement>());
    runtime.provide(std::make_unique<InputActions>());
    runtime.provide(std::make_unique<SceneManager>(runtime));
}

} // namespace sl
