#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <memory>

#include <string>
#include <vector>

namespace sl {

struct Model;

// Draws a skinned mesh of a model file over the bones of its object's skeleton. Each joint of
// the mesh's skin is the scene object of the same name below this object (found depth first,
// the first of equal names), so the poses the animation gives the bones bend the mesh; a joint
// with no bone of its name keeps its bind pose (one log line). The mesh is drawn in this
// object's space, lit and coloured as a model's MeshRenderer is.
class SkinnedMeshRenderer : public Component {
    SL_COMPONENT(SkinnedMeshRenderer)
public:
    // A glTF 2.0 file under data/ ("models/characters.glb").
    std::string model;
    // The node of the skinned mesh in the model (a node with a mesh and a skin).
    std::string mesh;
    Color color;                         // tint over the model's own colours
    // The mesh's size against the file's (0.01..100), each part scaled about its joint: a body
    // made for a 3.5 m skeleton fits a 2.2 m one at 2.2 / 3.5.
    float bindScale = 1.0f;
    // Bones whose part of the mesh is not drawn (their vertices fold into the bone's origin):
    // the first-person view hides "Head" and "Neck".
    std::vector<std::string> hiddenBones;

    // Joints a skin may have to be drawn.
    static constexpr int kMaxJoints = 32;

    void describe(Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    // The model, its skinned mesh and skin indices; false (and nullptr) when it cannot be drawn.
    bool source(std::shared_ptr<const Model>& out, int& meshIndex, int& skinIndex) const;
    // Per joint of the skin, the matrix that takes the model's bind space to this object's
    // space in the bones' current pose. False when the model cannot be drawn.
    bool jointMatrices(std::vector<glm::mat4>& out);

protected:
    // Listed in the scene's EnabledSet<SkinnedMeshRenderer> while enabled and active.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
    // Finds each joint's bone by name; logs the joints with none, once.
    void resolve(const Model& m, int skin);
    bool hidden(const std::string& bone) const;

    std::vector<Handle<SceneObject>> mBones; // per joint, empty where no bone has its name
    std::vector<bool> mHad;                  // per joint, whether a bone was found for it
    std::vector<std::string> mJointNames;
    bool mResolved = false;
    bool mLoggedSource = false;
};

} // namespace sl
