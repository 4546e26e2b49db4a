/*
 * Adds the advertising behaviours to the component registry, which looks components up for the
 * level loader.
 */
#include "game/ads/AdsComponents.h"

#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void AdsComponents::registerAll() {
    sl::ComponentRegistry::add<AdsManager>();
    sl::ComponentRegistry::add<AdsConfig>();
}

} // namespace game
