/*
 * Describes a world text's fields with their ranges and keeps the text in its scene's set of
 * enabled texts.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/EnabledSet.h"
#include "engine/scene/Scene.h"

namespace sl {

void TextMesh::describe(Describer& d) {
    d.field("text", text);
    d.field("color", color);
    d.field("characterSize", characterSize, {0.001, 100, "m"});
    d.field("alignment", alignment, {0, 2});
    d.field("faceCamera", faceCamera);
    d.field("minPixelHeight", minPixelHeight, {0, 1000, "px"});
}

void TextMesh::awake() {
    // The returned systems are not used; the calls make sure the scene has both.
    scene().system<RenderSystem>();
    scene().system<EnabledSet<TextMesh>>();
}
void TextMesh::onEnable() { scene().system<EnabledSet<TextMesh>>().add(*this, mSetSlot); }
void TextMesh::onDisable() {
    if (auto* set = scene().findSystem<EnabledSet<TextMesh>>()) set->remove(mSetSlot);
}

} // namespace sl
