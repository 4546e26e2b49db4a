/*
 * Makes the enemy component types known to the engine through one add() call per type. The headers
 * above are included because the template needs each type's full definition, so a new enemy
 * behaviour needs both its include and its line in the list. The state classes are absent because
 * they derive from AiState and are no components, and AiAlarmChain because it is a scene system.
 */
#include "game/ai/AiComponents.h"

#include "game/ai/AIStealthAttacked.h"
#include "game/ai/AiAgent.h"
#include "game/ai/AiAlarmCall.h"
#include "game/ai/AiHands.h"
#include "game/ai/AiHealth.h"
#include "game/ai/AiLocomotion.h"
#include "game/ai/AiRadgoll.h"
#include "game/ai/AiReload.h"
#include "game/ai/AiSensor.h"
#include "game/ai/AiWeaponAnimationEvent.h"
#include "game/ai/AiWeapons.h"
#include "game/ai/FieldOfView.h"
#include "game/ai/HitDetect.h"
#include "game/ai/WeaponIK.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void AiComponents::registerAll() {
    sl::ComponentRegistry::add<AiAgent>();
    sl::ComponentRegistry::add<AiAlarmCall>();
    sl::ComponentRegistry::add<AiLocomotion>();
    sl::ComponentRegistry::add<AiSensor>();
    sl::ComponentRegistry::add<FieldOfView>();
    sl::ComponentRegistry::add<AiWeapons>();
    sl::ComponentRegistry::add<WeaponIK>();
    sl::ComponentRegistry::add<AiHands>();
    sl::ComponentRegistry::add<AiReload>();
    sl::ComponentRegistry::add<AiWeaponAnimationEvent>();
    sl::ComponentRegistry::add<AiHealth>();
    sl::ComponentRegistry::add<HitDetect>();
    sl::ComponentRegistry::add<AiRadgoll>();
    sl::ComponentRegistry::add<AIStealthAttacked>();
}

} // namespace game
