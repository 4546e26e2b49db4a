/*
 * Switches the wake's mesh renderers on and off from the swimmer's state.
 */
#include "game/render/WaterWake.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

void WaterWake::describe(sl::Describer& d) { d.field("swimmer", swimmer); }

void WaterWake::start() {
    std::vector<sl::MeshRenderer*> found;
    // Collected once, so renderers added under this object later are not switched.
    object().getComponentsInChildren<sl::MeshRenderer>(found);
    for (sl::MeshRenderer* r : found) mRenderers.emplace_back(r);
    // Applies the right visibility at once, without waiting for the next late update.
    lateUpdate();
}

void WaterWake::lateUpdate() {
    const Myplayer* p = swimmer.get();
    const bool underwater = Actionanim::Instance && Actionanim::Instance->underwater;
    // Without a swimmer the wake stays hidden.
    const bool show = p && p->swimming && !underwater;
    for (auto& h : mRenderers)
        if (sl::MeshRenderer* r = h.get(); r && r->enabled() != show) r->setEnabled(show);
}

} // namespace game
