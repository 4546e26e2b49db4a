/*
 * Rejects a surface name that BulletFeedback has no index for, naming the field and the reason.
 */
#include "game/weapons/ImpactSurface.h"

#include "game/weapons/BulletFeedback.h"

namespace game {

bool ImpactSurface::checkData(std::string& field, std::string& why) const {
    if (BulletFeedback::surfaceIndex(surface) >= 0) return true;
    field = "surface";
    why = "'" + surface + "' is not one of flesh, metal, wood, stone, water, glass, ground";
    return false;
}

} // namespace game
