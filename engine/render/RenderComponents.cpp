/*
 * Adds the rendering component types to the ComponentRegistry in one call.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

// The registry is given each type as a template argument, which is why the component headers are
// included above. A new rendering component needs its own include and its own line here to be
// registered with the others.
void RenderComponents::registerAll() {
    ComponentRegistry::add<Camera>();
    ComponentRegistry::add<MeshRenderer>();
    ComponentRegistry::add<SkinnedMeshRenderer>();
    ComponentRegistry::add<Light>();
    ComponentRegistry::add<ParticleSystem>();
    ComponentRegistry::add<TrailRenderer>();
    ComponentRegistry::add<TextMesh>();
    ComponentRegistry::add<DepthOfField>();
    ComponentRegistry::add<ColorAdjustments>();
    ComponentRegistry::add<Sky>();
}

} // namespace sl
