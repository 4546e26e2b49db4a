/*
 * Describes a mesh renderer's data, checks it and lists the renderer in its scene while it is
 * enabled. The checks go to the ModelLibrary when a model is named, and to the fixed primitive
 * names otherwise.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace sl {

void MeshRenderer::describe(Describer& d) {
    d.field("mesh", mesh);
    d.field("model", model);
    d.field("color", color);
    d.field("texture", texture);
    d.field("textureScale", textureScale, {0, 10000});
    d.field("transparent", transparent);
    d.field("unlit", unlit);
    d.field("shader", shader);
    d.field("shaderTags", shaderTags);
    d.field("taggedPassesOnly", taggedPassesOnly);
    d.field("castShadows", castShadows);
    d.field("renderQueue", renderQueue, {0, 5000});
}

// The match is exact and case-sensitive; a renderer without tags matches nothing.
bool MeshRenderer::hasShaderTag(const std::string& tag) const {
    return std::find(shaderTags.begin(), shaderTags.end(), tag) != shaderTags.end();
}

void MeshRenderer::awake() {
    scene().system<RenderSystem>();
    scene().system<EnabledSet<MeshRenderer, true>>();
}
void MeshRenderer::onEnable() { scene().system<EnabledSet<MeshRenderer, true>>().add(*this, mSetSlot); }
void MeshRenderer::onDisable() {
    if (auto* set = scene().findSystem<EnabledSet<MeshRenderer, true>>()) set->remove(mSetSlot);
}

// `field` is set before the outcome is known, so it means something to the caller only after
// false. A wrong node or mesh name inside a model is reported under "model".
bool MeshRenderer::checkData(std::string& field, std::string& why) const {
    if (!model.empty()) {
        field = "model";
        return scene().system<ModelLibrary>().check(model, mesh, why);
    }
    field = "mesh";
    for (const char* known : {"box", "sphere", "capsule", "cylinder", "plane"})
        if (mesh == known) return true;
    // The comma operator stores the message first and then returns false.
    return why = "unknown mesh '" + mesh + "' (box, sphere, capsule, cylinder or plane)", false;
}

} // namespace sl
