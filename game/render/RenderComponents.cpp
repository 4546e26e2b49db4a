/*
 * Registers the wake behaviour and installs the mask feature in the shared render pipeline.
 */
#include "game/render/RenderComponents.h"

#include "game/render/WaterFXFeature.h"
#include "game/render/WaterWake.h"

#include "engine/render/RenderPipeline.h"
#include "engine/scene/ComponentRegistry.h"

#include <memory>

namespace game {

void RenderComponents::registerAll() {
    sl::ComponentRegistry::add<WaterWake>();
    sl::RenderPipeline& pipeline = sl::RenderPipeline::instance();
    // The lookup keeps a repeated call from adding a second feature, which would draw the mask
    // twice.
    if (!pipeline.feature<WaterFXFeature>()) pipeline.addFeature(std::make_unique<WaterFXFeature>());
}

} // namespace game
