#include "game/flow/FlowComponents.h"

#include "game/flow/CheckWin.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void FlowComponents::registerAll() {
    sl::ComponentRegistry::add<CheckWin>();
}

} // namespace game
