/*
 * Connects a scene's steps to its particles, trails and active renderer. Enabled components are
 * kept in lists, which animate() and afterLateUpdate() walk and which the renderer queries for the
 * active volumes. The renderer and window size are static, shared by all scenes.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/ColorAdjustments.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace sl {

// The component holds its own slot in the list, so remove() needs no search here.
void RenderSystem::add(ParticleSystem& p) { mParticles.add(&p, p.mListSlot); }
void RenderSystem::remove(ParticleSystem& p) { mParticles.remove(p.mListSlot); }
void RenderSystem::add(TrailRenderer& t) { mTrails.add(&t, t.mListSlot); }
void RenderSystem::remove(TrailRenderer& t) { mTrails.remove(t.mListSlot); }
void RenderSystem::add(DepthOfField& d) {
    // A repeated add is ignored. Order matters, as the first active volume wins.
    if (std::find(mDepthOfFields.begin(), mDepthOfFields.end(), &d) == mDepthOfFields.end()) mDepthOfFields.push_back(&d);
}
void RenderSystem::remove(DepthOfField& d) { std::erase(mDepthOfFields, &d); }
void RenderSystem::add(ColorAdjustments& c) {
    if (std::find(mGrades.begin(), mGrades.end(), &c) == mGrades.end()) mGrades.push_back(&c);
}
void RenderSystem::remove(ColorAdjustments& c) { std::erase(mGrades, &c); }

void RenderSystem::animate(float dt) {
    for (std::size_t i = 0; i < mParticles.size(); ++i) mParticles[i]->simulate(dt);
}

void RenderSystem::afterLateUpdate() {
    const float now = mScene.time().time();
    for (std::size_t i = 0; i < mTrails.size(); ++i) mTrails[i]->sample(now);
}

void RenderSystem::render() {
    // Reset first, so that an early return reports that nothing was drawn.
    mRendered = false;
    if (!sRenderer || !sRenderer->ready()) return;
    sRenderer->renderScene(&mScene, sWidth, sHeight);
    mRendered = true;
}

DepthOfField* RenderSystem::activeDepthOfField() const {
    for (DepthOfField* d : mDepthOfFields)
        if (d->active) return d;
    return nullptr;
}

ColorAdjustments* RenderSystem::activeColorAdjustments() const {
    // Saturation from 0.999 up counts as unchanged, which spares the full-screen pass.
    for (ColorAdjustments* c : mGrades)
        if (c->saturation < 0.999f) return c;
    return nullptr;
}

// The pointer is not owned; the Renderer's destructor clears it.
void RenderSystem::setActiveRenderer(Renderer* renderer, int width, int height) {
    sRenderer = renderer;
    sWidth = width;
    sHeight = height;
}

} // namespace sl
