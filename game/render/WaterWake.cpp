#include "game/render/WaterWake.h"

#include "game/player/Actionanim.h"
#include "game/player/Myplayer.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

void WaterWake::describe(sl::Describer& d) { d.field("swimmer", swimmer); }

void WaterWake::start() {
    mRenderer = object().getComponent<sl::MeshRenderer>();
    lateUpdate();
}

void WaterWake::lateUpdate() {
    sl::MeshRenderer* r = mRenderer.get();
    if (!r) return;
    const Myplayer* p = swimmer.get();
    const bool underwater = Actionanim::Instance && Actionanim::Instance->underwater;
    r->setEnabled(p && p->swimming && !underwater);
}

} // namespace game
