/*
 * Lists the bake settings for a Describer, each under the name of the member it refers to.
 */
#include "engine/nav/NavMeshSettings.h"

namespace sl {

void NavMeshSettings::describe(Describer& d) {
    d.field("agentRadius", settings.agentRadius);
    d.field("agentHeight", settings.agentHeight);
    d.field("stepHeight", settings.stepHeight);
    d.field("maxSlope", settings.maxSlope);
    d.field("cellSize", settings.cellSize);
    d.field("cellHeight", settings.cellHeight);
}

} // namespace sl
