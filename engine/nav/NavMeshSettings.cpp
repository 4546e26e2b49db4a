/*
 * Binds six bake settings to a Describer by name, each with its numeric limits and unit, so
 * described values land directly in settings.
 */
#include "engine/nav/NavMeshSettings.h"

namespace sl {

void NavMeshSettings::describe(Describer& d) {
    d.field("agentRadius", settings.agentRadius, {0.01, 50, "m"});
    d.field("agentHeight", settings.agentHeight, {0.01, 50, "m"});
    d.field("stepHeight", settings.stepHeight, {0, 50, "m"});
    d.field("maxSlope", settings.maxSlope, {0, 90, "deg"});
    d.field("cellSize", settings.cellSize, {0.05, 5, "m"});
    d.field("cellHeight", settings.cellHeight, {0.05, 5, "m"});
}

} // namespace sl
