/*
 * Picks the player's footstep, jump and landing sounds from what a downward ray hits. On terrain,
 * the checker turns the position into a layer name, which is matched against the names of the
 * listed sets. A SurfaceType on the hit object supplies its set directly and, coming last, wins
 * over the terrain match. Either way the set reaches the player through SwapFootStep.
 */
#include "game/player/FootStepSwapper.h"

#include "game/player/FootStepCollection.h"
#include "game/player/Myplayer.h"
#include "game/player/SurfaceType.h"
#include "game/player/Terrainchecker.h"

#include "engine/physics/Physics.h"
#include "engine/terrain/Terrain.h"
#include "engine/scene/Layers.h"

namespace game {

void FootStepSwapper::describe(sl::Describer& d) {
    d.field("checker", checker);
    d.field("currentLayer", currentLayer);
    d.field("playercontroler", playercontroler);
    d.field("terrainFootStepCollection", terrainFootStepCollection);
    d.op("CheckLayer", [this] { CheckLayer(); });
}

void FootStepSwapper::start() { checker = &object().addComponent<Terrainchecker>(); }

void FootStepSwapper::CheckLayer() {
    sl::RaycastHit hit;
    const sl::LayerMask defaults = ~sl::LayerMask::of(sl::Layers::kIgnoreRaycast);
    const glm::vec3 pos = transform().position();
    // With no ground within 3 units, the previous set stays in use.
    if (!sl::Physics::raycast(scene(), pos, glm::vec3(0, -1, 0), 3.0f, hit, defaults, sl::QueryTriggers::Ignore)) return;
    sl::SceneObject* ground = (hit.transform ? &hit.transform->object() : nullptr);
    if (!ground) return;
    Myplayer* player = playercontroler.get();
    if (sl::Terrain* terrain = ground->getComponent<sl::Terrain>(); terrain && checker) {
        const std::string name = checker->GetLayerName(pos, *terrain);
        // Searching only on a change spares the clip copying while the player stays on one layer.
        if (name != currentLayer) {
            currentLayer = name;
            for (auto& set : terrainFootStepCollection)
                if (FootStepCollection* c = set.get(); c && c->assetName() == currentLayer && player)
                    player->SwapFootStep(*c);
        }
    }
    if (SurfaceType* surface = ground->getComponent<SurfaceType>()) {
        if (FootStepCollection* c = surface->footStepCollection.get()) {
            // Storing this name makes a later return to a differently named terrain layer count as
            // a change.
            currentLayer = c->assetName();
            if (player) player->SwapFootStep(*c);
        }
    }
}

} // namespace game
