#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace sl {

// Draws a primitive mesh, or a mesh of a model file, at its object's transform with a simple
// material.
class MeshRenderer : public Component {
    SL_COMPONENT(MeshRenderer)
public:
    // Without a model: "box" | "sphere" | "capsule" | "cylinder" | "plane". With one: the name of
    // a node (drawn with its children, in the node's own space) or a mesh of the model; "" draws
    // the whole model.
    std::string mesh = "box";
    // A glTF 2.0 model file under data/ ("models/crate.glb"); "" for the primitives. Its colours
    // are the model's own, tinted by `color`; its base-colour texture is used when `texture` is "".
    std::string model;
    Color color;                         // material colour, alpha used when transparent
    // A generated texture ("checker", "grid", "noise", "stripes", "bricks", "dots"), a render
    // texture by name, or a global texture set by a render pass; "" = none.
    std::string texture;
    float textureScale = 1.0f;           // texture repeats per unit of the mesh's uv
    bool transparent = false;            // alpha-blended, drawn after opaques back to front
    bool unlit = false;                  // no lighting or shadows received (markers, glows)
    // "" the standard material; "water" (transparent meshes) a rippled water surface with foam
    // where `texture`, read in screen space (a render pass's global mask), is drawn.
    std::string shader;
    // Names of the extra passes its material has; a render pass can draw exactly the objects
    // whose material has a pass with a given tag (e.g. a water-effect mask).
    std::vector<std::string> shaderTags;
    // The material has only its tagged passes: the opaque and transparent steps skip it, and
    // only a render pass asking for one of its tags draws it.
    bool taggedPassesOnly = false;
    bool castShadows = true;
    int renderQueue = 2000;              // opaque 2000, transparent 3000 by convention; lower first

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;
    bool hasShaderTag(const std::string& tag) const;

protected:
    // Listed in the scene's EnabledSet<MeshRenderer, true> while enabled and active, in the order
    // they were enabled (the renderer's culling reads it; draws at equal distance keep that order).
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
