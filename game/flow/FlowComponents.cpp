/*
 * Adds the flow behaviours to the engine's component registry in a single call. Each type is named
 * as a template argument, which is why its header is included above.
 */
#include "game/flow/FlowComponents.h"

#include "game/flow/CheckWin.h"
#include "game/flow/Checkpoint.h"
#include "game/flow/DestroyObject.h"
#include "game/flow/GameComplete.h"
#include "game/flow/GameOver.h"
#include "game/flow/MinMapFollow.h"
#include "game/flow/MinimapGoalArrow.h"
#include "game/flow/NewBehaviourScript.h"
#include "game/flow/ObjectiveHint.h"
#include "game/flow/ObjectiveLine.h"
#include "game/flow/ScoreTextScript.h"
#include "game/flow/TrainingCourse.h"
#include "game/flow/TrainingStep.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

// A new flow behaviour needs both its include and a line here. CarriedGear has no line because it
// is an interface with pure virtual methods; the class that implements it is the one that can be
// created.
void FlowComponents::registerAll() {
    sl::ComponentRegistry::add<CheckWin>();
    sl::ComponentRegistry::add<Checkpoint>();
    sl::ComponentRegistry::add<GameComplete>();
    sl::ComponentRegistry::add<GameOver>();
    sl::ComponentRegistry::add<DestroyObject>();
    sl::ComponentRegistry::add<NewBehaviourScript>();
    sl::ComponentRegistry::add<ObjectiveHint>();
    sl::ComponentRegistry::add<ScoreTextScript>();
    sl::ComponentRegistry::add<MinMapFollow>();
    sl::ComponentRegistry::add<TrainingStep>();
    sl::ComponentRegistry::add<TrainingCourse>();
    sl::ComponentRegistry::add<ObjectiveLine>();
    sl::ComponentRegistry::add<MinimapGoalArrow>();
}

} // namespace game
