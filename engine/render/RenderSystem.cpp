/*
 * Walks the scene's component trees at three points of a tick: particles are simulated by dt,
 * trails are sampled at the current time, and the scene is handed to the shared renderer. The
 * renderer and window size are static, so all scenes use the one set last; render() draws nothing
 * until one is set and ready.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/DepthOfField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <vector>

namespace sl {

namespace {
template <class T>
void gather(Scene& scene, std::vector<T*>& out) {
    for (SceneObject* root : scene.roots()) root->getComponentsInChildren<T>(out);
}
} // namespace

void RenderSystem::animate(float dt) {
    std::vector<ParticleSystem*> systems;
    gather(mScene, systems);
    for (ParticleSystem* p : systems)
        if (p->isActiveAndEnabled()) p->simulate(dt);
}

void RenderSystem::afterLateUpdate() {
    std::vector<TrailRenderer*> trails;
    gather(mScene, trails);
    const float now = Time::time();
    for (TrailRenderer* t : trails)
        if (t->isActiveAndEnabled()) t->sample(now);
}

void RenderSystem::render() {
    // Reset first, so a skipped draw reports false and the window knows to draw itself.
    mRendered = false;
    if (!sRenderer || !sRenderer->ready()) return;
    sRenderer->renderScene(&mScene, sWidth, sHeight);
    mRendered = true;
}

DepthOfField* RenderSystem::activeDepthOfField() const {
    std::vector<DepthOfField*> v;
    gather(mScene, v);
    for (DepthOfField* d : v)
        if (d->isActiveAndEnabled() && d->active) return d;
    return nullptr;
}

void RenderSystem::setActiveRenderer(Renderer* renderer, int width, int height) {
    sRenderer = renderer;
    sWidth = width;
    sHeight = height;
}

} // namespace sl
