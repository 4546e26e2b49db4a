#include "game/ai/AiComponents.h"

#include "game/ai/AIStealthAttacked.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

void AiComponents::registerAll() {
    sl::ComponentRegistry::add<AIStealthAttacked>();
}

} // namespace game
