#include "game/ai/AiRadgoll.h"

namespace game {

void AiRadgoll::describe(sl::Describer& d) {
    describeSwitch(d);
    d.op("ActivateRadgoll", [this] { ActivateRadgoll(); });
    d.op("DeactivateRadgoll", [this] { DeactivateRadgoll(); });
}

// Below the hips every bone hangs on a joint; a loose one is kept out.
void AiRadgoll::start() {
    collectBodies(true);
    DeactivateRadgoll();
}

} // namespace game
